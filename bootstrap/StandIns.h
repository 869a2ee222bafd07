#pragma once
// Interim services for contracts whose real implementations belong to the advertising
// and analytics libraries: a consent manager with nothing to ask, and a current-screen
// holder. ServicesRegistration binds them until those libraries provide theirs.
#include "contracts/IAnalytics.h"
#include "contracts/IRemote.h"

#include "engine/core/Event.h"

#include <string>

namespace game {

// No consent form exists: every request ends at once.
class ImmediateCmpManager : public contracts::ICmpManager {
public:
    // Calls onEnd before returning.
    void Request(std::function<void()> onEnd) override;
    void ResetConsent() override;
    bool IsFormAvailable() override { return false; }
};

// Holds the analytics screen name and tells subscribers when it changes.
class CurrentScreenHolder : public contracts::ICurrentScreen {
public:
    engine::SubscriptionId SubscribeOnCurrentScreenSet(std::function<void(const std::string&)> cb) override {
        return _onSet.Subscribe(std::move(cb));
    }
    void UnsubscribeOnCurrentScreenSet(engine::SubscriptionId id) override { _onSet.Unsubscribe(id); }
    std::string GetCurrentScreen() override { return _current; }
    // Stores the name, then raises OnCurrentScreenSet with it.
    void SetCurrentScreen(const std::string& name) override;

private:
    std::string _current;
    engine::Event<const std::string&> _onSet;
};

}  // namespace game
