#pragma once
// Analytics events, the current screen and the session, as the game sees them.
// Main thread only.
#include "contracts/ParamMap.h"

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace contracts {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Builds and starts the back-ends; OnInitialize is raised once ready.
    virtual void Initialize() = 0;
    // Sends event s; the common parameters are appended unless withoutBaseParameters.
    virtual void Send(const std::string& s, const ParamMap& parameters, bool withoutBaseParameters = false) = 0;
    virtual void Send(const std::string& s, bool withoutBaseParameters = false) = 0;
    // Whether this app start opened a new session.
    virtual bool ShouldSendSessionStart() = 0;
    virtual bool GetIsFirstLaunch() = 0;
    virtual void SetIsFirstLaunch(bool value) = 0;
    virtual engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) = 0;
    virtual void UnsubscribeOnInitialize(engine::SubscriptionId id) = 0;
    // Flurry-style user property (the start-up chain sets "AB_remote_config").
    virtual void SetUserProperty(const std::string& /*name*/, const std::string& /*value*/) {}
};

class ICurrentScreen {
public:
    virtual ~ICurrentScreen() = default;
    virtual engine::SubscriptionId SubscribeOnCurrentScreenSet(std::function<void(const std::string&)> cb) = 0;
    virtual void UnsubscribeOnCurrentScreenSet(engine::SubscriptionId id) = 0;
    virtual std::string GetCurrentScreen() = 0;
    virtual void SetCurrentScreen(const std::string& name) = 0;
};

class ISessionManager {
public:
    virtual ~ISessionManager() = default;
    virtual int32_t GetSessionNumber() = 0;
    virtual bool ShouldSendSessionStart() = 0;
};

}  // namespace contracts
