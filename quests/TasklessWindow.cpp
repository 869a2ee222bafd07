/*
 * Waits until the manager reports no quests left, then shows a window and stores a flag so that
 * later runs skip it. A separate handler passes the scene's canvas to the rating window callback.
 */
#include "quests/TasklessWindow.h"

#include "quests/TaskManager.h"

#include "engine/core/Log.h"

namespace game {

void TasklessWindow::Start() { StartCoroutine(WaitForNoQuests()); }

engine::Routine TasklessWindow::WaitForNoQuests() {
    while (!TaskManager::Instance()) co_await engine::NextFrame{};
    while (auto* tm = TaskManager::Instance()) {
        if (tm->TaskIsNull()) break;
        co_await engine::WaitForSeconds{0.3};
    }
    // The loop also ends when the manager disappears, which does not mean the quests are solved.
    if (!TaskManager::Instance()) co_return;
    auto& prefs = GetEngine().prefs();
    if (prefs.GetInt(SaveKey, 0) != 0) co_return;
    if (auto* w = Window.get()) w->SetActive(true);
    try {
        prefs.SetInt(SaveKey, 1);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Quests] \"{}\" could not be stored: {}", SaveKey, e.what());
    }
}

void TasklessWindow::OnClick_RteWindow() {
    auto* canvas = GetEngine().Find("Canvas");
    if (!canvas || !RateWindow) {
        engine::Log::Warning("[Quests] no canvas or rating window template; the rating window is not shown");
        return;
    }
    RateWindow(*canvas);
}

}  // namespace game
