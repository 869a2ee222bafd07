/*
 * Writes one information line for each Flurry messaging callback and takes no other action. Of a
 * message, only the title reaches the log.
 */
#include "analytics/modules/MyMessagingListener.h"

#include "engine/core/Log.h"

namespace analytics {

bool MyMessagingListener::OnNotificationReceived(const sdk::FlurryMessage& message) {
    engine::Log::Info("Flurry Messaging Notification Received: " + message.title);
    // True would claim the notification as handled here and keep the SDK from its own handling.
    return false;
}

bool MyMessagingListener::OnNotificationClicked(const sdk::FlurryMessage& message) {
    engine::Log::Info("Flurry Messaging Notification Clicked: " + message.title);
    return false;
}

void MyMessagingListener::OnNotificationCancelled(const sdk::FlurryMessage& message) {
    engine::Log::Info("Flurry Messaging Notification Cancelled: " + message.title);
}

// The size is in bytes, so an empty token is logged as "(0 characters, not shown)".
void MyMessagingListener::OnTokenRefresh(const std::string& token) {
    // The push token lets anyone who has it message this device: the console gets its size only.
    engine::Log::Info("Flurry Messaging Token Refresh: (" + std::to_string(token.size()) + " characters, not shown)");
}

// The message text is left unnamed and unused, so the log shows only that such a notification
// arrived.
void MyMessagingListener::OnNonFlurryNotificationReceived(const std::string&) {
    engine::Log::Info("Flurry Messaging Non-Flurry Notification.");
}

}  // namespace analytics
