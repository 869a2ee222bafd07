#pragma once
// Rubbing: the held finger goes back and forth over the object. Taps and a single pass do
// not count; the finger may have been put down elsewhere (on the portal the object rose from).
#include "quests/TaskType.h"

#include "engine/core/Object.h"
#include "engine/core/Math.h"

namespace game {

class RubDetector : public engine::Component {
public:
    // --- set in the scene ---
    game::TaskType TaskType = game::TaskType::Click_Unicorn;
    int32_t progressI = 0;
    float distance = 300;  // canvas pixels the finger travels over the object
    int32_t turns = 1;     // times it reverses its horizontal or vertical direction

    void Update() override;
    void OnDisable() override { Reset(); }

private:
    void Reset();

    bool _tracking = false;
    engine::Vec2 _last{};
    engine::Vec2 _heading{};
    float _travelled = 0;
    int32_t _turns = 0;
};

}  // namespace game
