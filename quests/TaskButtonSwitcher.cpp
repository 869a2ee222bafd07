/*
 * Keeps the quest button off at first, then follows the manager's list of open quests every frame.
 * A separate loop counts untouched time and shows the attention object until a click resets it.
 */
#include "quests/TaskButtonSwitcher.h"

#include "quests/TaskManager.h"
#include "quests/Tutorial.h"

namespace game {

void TaskButtonSwitcher::OnEnable() {
    SetAvailable(false);
    Invoke([this] { Init(); }, 0.3);
}

void TaskButtonSwitcher::SetAvailable(bool available) {
    if (auto* b = TaskButton.get()) b->interactable = available;
    if (auto* img = BtnImg.get()) img->SetActive(available);
}

void TaskButtonSwitcher::Init() {
    auto& engine = GetEngine();
    const bool tutorialDone = engine.prefs().GetInt(Tutorial::TutorialKey, 0) != 0;
    // Until the tutorial is done, the start screen never starts this loop, so the button stays off
    // there.
    if (tutorialDone || engine.activeScene() != "StartScreen") StartCoroutine(Availability());
    StartCoroutine(AttentionRoutine());
}

engine::Routine TaskButtonSwitcher::Availability() {
    while (true) {
        auto* tm = TaskManager::Instance();
        // Checked every frame, so the button goes off as soon as the last quest leaves the list.
        SetAvailable(tm && !tm->TaskIsNull());
        co_await engine::NextFrame{};
    }
}

engine::Routine TaskButtonSwitcher::AttentionRoutine() {
    co_await engine::WaitForSeconds{0.1};
    while (true) {
        // Counts passes rather than measured time: 15 takes about 150 passes, each a little over
        // 0.1 s because of the extra frame.
        timer += 0.1f;
        if (timer >= static_cast<float>(timerTarget) && !attentionOn())
            if (auto* a = Attention.get()) a->SetActive(true);
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds{0.1};
    }
}

void TaskButtonSwitcher::OnClick_ResetTimer() {
    timer = 0;
    if (auto* a = Attention.get()) a->SetActive(false);
}

bool TaskButtonSwitcher::attentionOn() const {
    auto* a = Attention.get();
    return a && a->activeSelf();
}

}  // namespace game
