#pragma once
// One zone on the figure of eight's path: the trail object entering it reports the
// zone's step.
#include "quests/QuestDetector.h"

#include "engine/physics/Collider2D.h"

namespace game {

class DrawEightTrigger : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Trigger_8;
    int32_t progressI = kStepNotSet;
    const int32_t progressI_default = kStepNotSet;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // Reports the zone's step when it is set and a quest manager exists.
    void SetProgress();
    std::string DetectorType() const override { return TaskTypeName(TaskType); }
};

}  // namespace game
