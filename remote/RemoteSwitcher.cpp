/*
 * Counts presses on an undrawn button down to test mode. Awake starts the timer that blocks the
 * button, and OnGUI reads the stored counter afresh on each call, so progress carries over between
 * runs.
 */
#include "remote/RemoteSwitcher.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/ui/Gui.h"

#include <algorithm>

namespace remote {

int32_t RemoteSwitcher::TestModeCounter() const {
    // A negative stored value cannot come from the switch; it still means test mode is not on.
    return GetEngine().prefs().GetInt(TestCounterKey, StartCount);
}

void RemoteSwitcher::SetTestModeCounter(int32_t value) {
    try {
        GetEngine().prefs().SetInt(TestCounterKey, value);
    } catch (const std::exception& e) {
        // A failed store is only logged; the next read returns the old count, so that press is
        // lost.
        engine::Log::Errorf("[IRemote] cannot store the test-mode counter: {}", e.what());
    }
}

void RemoteSwitcher::Awake() { StartCoroutine(BlockLater()); }

engine::Routine RemoteSwitcher::BlockLater() {
    co_await engine::WaitForSecondsRealtime{LiveSeconds};
    _isBlocked = true;
}

void RemoteSwitcher::OnGUI() {
    const int32_t counter = TestModeCounter();
    if (counter == 0 || _isBlocked) return;
    auto& gui = GetEngine().Get<engine::Gui>();
    if (!gui.Button(engine::Rect{0, 0, 200, 200}, "", Operation, /*drawn=*/false)) return;
    // Five presses take the counter 5, 4, 3, 2, 1, 0. A negative stored value goes straight to 0
    // on one press.
    const int32_t next = counter > 0 ? counter - 1 : 0;
    SetTestModeCounter(next);
    if (next == 0) GetEngine().device().ShowToast(ToastText);
}

}  // namespace remote
