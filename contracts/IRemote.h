#pragma once
// Remote configuration and the advertising-consent manager, as the game sees them.
// Main thread only.
#include "contracts/PlacementType.h"

#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>

namespace contracts {

class IRemote {
public:
    virtual ~IRemote() = default;
    // Starts fetch and activation; OnFetch is raised once they have ended, well or not.
    virtual engine::Task<void> Initialize() = 0;
    virtual PlacementType GetPlacementType() = 0;
    virtual std::string GetPrivacyText() = 0;
    virtual engine::SubscriptionId SubscribeOnFetch(std::function<void()> cb) = 0;
    virtual void UnsubscribeOnFetch(engine::SubscriptionId id) = 0;
    virtual bool ShouldEnableFeatureTest() = 0;
    virtual bool ShouldEnableFeatureTest2() = 0;
};

class ICmpManager {
public:
    virtual ~ICmpManager() = default;
    // Asynchronous; onEnd runs once when the consent flow has finished or failed.
    virtual void Request(std::function<void()> onEnd) = 0;
    // Clears the stored consent state.
    virtual void ResetConsent() = 0;
    // Whether a consent form exists for this player.
    virtual bool IsFormAvailable() = 0;
};

}  // namespace contracts
