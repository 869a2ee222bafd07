#pragma once
// Flurry's messaging callbacks: each writes one log line and leaves the notification to
// the SDK (the flag-returning ones answer false). The push token itself is never logged.
#include "sdk/analytics/FlurryAgent.h"

namespace analytics {

class MyMessagingListener : public sdk::FlurryMessagingListener {
public:
    bool OnNotificationReceived(const sdk::FlurryMessage& message) override;
    bool OnNotificationClicked(const sdk::FlurryMessage& message) override;
    void OnNotificationCancelled(const sdk::FlurryMessage& message) override;
    void OnTokenRefresh(const std::string& token) override;
    void OnNonFlurryNotificationReceived(const std::string& nonFlurryMessage) override;
};

}  // namespace analytics
