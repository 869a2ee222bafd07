/*
 * Adds up the pointer's travel and its reversals over the object, frame by frame, and reports the
 * step once both reach their targets. Lifting the finger or leaving the rectangle starts the count
 * over.
 */
#include "quests/RubDetector.h"

#include "quests/QuestDetector.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RubDetector::Reset() {
    _tracking = false;
    _travelled = 0;
    _turns = 0;
    _heading = {};
}

void RubDetector::Update() {
    auto& input = GetEngine().input();
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    const auto p = input.mousePosition();
    if (!rt || !input.GetMouseButton(0) || !rt->WorldRect().Contains(p)) {
        Reset();
        return;
    }
    if (!_tracking) {
        _tracking = true;
        _last = p;
        return;
    }
    const auto d = p - _last;
    _last = p;
    if (d.Length() <= 0) return;
    _travelled += d.Length();
    // A reversal along either axis is a turn of the rub.
    if ((d.x * _heading.x < 0) || (d.y * _heading.y < 0)) ++_turns;
    // A zero component keeps the old heading, so x moves of +5, 0 and -3 still give one turn.
    if (d.x != 0) _heading.x = d.x;
    if (d.y != 0) _heading.y = d.y;
    if (_travelled < distance || _turns < turns) return;
    // Cleared before reporting, so another report takes a whole new rub.
    Reset();
    if (auto* tm = ManagerIfCurrent(TaskType)) tm->Progress(progressI, TaskType);
}

}  // namespace game
