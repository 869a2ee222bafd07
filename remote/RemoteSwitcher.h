#pragma once
// The hidden test-mode switch: an invisible 200 x 200 button at the top-left corner,
// live for the first 7 real seconds after creation. Each press counts the stored counter
// down; at 0 the device is in test mode for good and a toast says so.
#include "remote/IRemoteSwitcher.h"

#include "engine/core/Object.h"

namespace remote {

class RemoteSwitcher : public engine::Component, public IRemoteSwitcher {
public:
    static constexpr const char* TestCounterKey = "RemoteSwitcher.TestModeCounter";
    // Presses needed; also the counter's value when nothing is stored.
    static constexpr int32_t StartCount = 5;
    static constexpr double LiveSeconds = 7;
    static constexpr const char* Operation = "RemoteSwitcher.Press";
    static constexpr const char* ToastText = "Следующий запуск произойдет с тестовой версией!";

    int32_t TestModeCounter() const override;

    void Awake() override;
    void OnGUI() override;

    bool isBlocked() const { return _isBlocked; }

private:
    void SetTestModeCounter(int32_t value);
    engine::Routine BlockLater();

    bool _isBlocked = false;
};

}  // namespace remote
