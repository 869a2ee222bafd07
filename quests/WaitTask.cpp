#include "quests/WaitTask.h"

namespace game {

void WaitTask::Start() { StartCoroutine(Wait()); }

bool WaitTask::PointerHeld() const {
    // The first touch and the left button are one pointer in the engine's input.
    return GetEngine().input().GetMouseButton(0);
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
