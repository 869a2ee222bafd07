/*
 * Sets its step once per stroke when the held pointer is over the object and the quest is current;
 * lifting the finger or disabling the component takes it back.
 */
#include "quests/StrokeTouch.h"

#include "quests/QuestDetector.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace game {

void StrokeTouch::Update() {
    auto& input = GetEngine().input();
    if (!input.GetMouseButton(0)) {
        if (_set) OnDisable();
        return;
    }
    // Once set, the step survives the finger leaving the object.
    if (_set) return;
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt || !rt->WorldRect().Contains(input.mousePosition())) return;
    if (auto* tm = ManagerIfCurrent(TaskType)) {
        tm->Progress(progressI, TaskType);
        _set = true;
    }
}

void StrokeTouch::OnDisable() {
    if (!_set) return;
    _set = false;
    if (auto* tm = LiveTaskManager()) tm->ResetProgress(progressI, TaskType);
}

}  // namespace game
