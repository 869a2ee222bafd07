#include "quests/WaitTask.h"

#include "engine/core/Input.h"

namespace game {

void WaitTask::Start() { StartCoroutine(Wait()); }

bool WaitTask::PointerHeld() const {
    // Any finger down counts: a second finger left on the screen after the first lifts
    // still touches it.
    const auto& input = GetEngine().input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const auto phase = input.GetTouch(i).phase;
        if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled) return true;
    }
    return false;
}

engine::Routine WaitTask::Wait() {
    while (!LiveTaskManager()) co_await engine::NextFrame{};
    while (!ManagerIfCurrent(TaskType)) co_await engine::NextFrame{};
    float timer = 0.01f;
    const float delay = 0.01f;
    while (true) {
        if (timer >= static_cast<float>(waitTime)) {
            if (auto* tm = LiveTaskManager()) tm->Progress(0, TaskType);
            co_return;
        }
        if (PointerHeld()) timer = 0;
        co_await engine::WaitForSeconds{delay};
        timer += delay;
    }
}

}  // namespace game
