#pragma once
// One analytics back-end as the service drives it. Main thread only.
#include "contracts/ParamMap.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace analytics {

class IAnalyticsModule {
public:
    virtual ~IAnalyticsModule() = default;
    // Starts the back-end; OnInitialize is raised once it is usable (possibly before this returns).
    virtual void Initialize() = 0;
    // Hands over event s; the map is complete (common parameters added) and holds no null.
    virtual void Send(const std::string& s, const contracts::ParamMap& parameters) = 0;
    virtual engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) = 0;
    virtual void UnsubscribeOnInitialize(engine::SubscriptionId id) = 0;
};

// The ready callbacks every module keeps.
class AnalyticsModule : public IAnalyticsModule {
public:
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) override {
        return _onInitialize.Subscribe(std::move(cb));
    }
    void UnsubscribeOnInitialize(engine::SubscriptionId id) override { _onInitialize.Unsubscribe(id); }

protected:
    void RaiseOnInitialize() {
        if (!_onInitialize.Empty()) _onInitialize.Raise();
    }

private:
    engine::Event<> _onInitialize;
};

}  // namespace analytics
