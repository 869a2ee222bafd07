#pragma once
// One step of a stroke quest: set while the held finger has passed over the object during
// the current stroke, taken back when the finger lifts. Several objects with their own
// steps make a swipe that has to cross them all in one stroke.
#include "quests/TaskType.h"

#include "engine/core/Object.h"

namespace game {

class StrokeTouch : public engine::Component {
public:
    // --- set in the scene ---
    game::TaskType TaskType = game::TaskType::Swipe_portalsSwipe;
    int32_t progressI = 0;

    void Update() override;
    void OnDisable() override;

private:
    bool _set = false;
};

}  // namespace game
