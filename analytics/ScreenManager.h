#pragma once
// The name of the screen the player is on: the "screen_name" of every analytics event.
// Not stored. Main thread only.
#include "contracts/IAnalytics.h"

#include <optional>
#include <string>

namespace analytics {

class ScreenManager : public contracts::ICurrentScreen {
public:
    engine::SubscriptionId SubscribeOnCurrentScreenSet(std::function<void(const std::string&)> cb) override {
        return _onCurrentScreenSet.Subscribe(std::move(cb));
    }
    void UnsubscribeOnCurrentScreenSet(engine::SubscriptionId id) override { _onCurrentScreenSet.Unsubscribe(id); }
    // The current name; empty while none has been set.
    std::string GetCurrentScreen() override { return _sceneName.value_or(std::string()); }
    // Stores the name, then raises OnCurrentScreenSet with it.
    void SetCurrentScreen(const std::string& name) override;
    bool HasCurrentScreen() const { return _sceneName.has_value(); }

private:
    std::optional<std::string> _sceneName;
    engine::Event<const std::string&> _onCurrentScreenSet;
};

}  // namespace analytics
