#pragma once
// The wait quest: solved once the screen has been left untouched for `waitTime`, counted
// in 0.01 steps of at least a frame each; any finger on the screen starts the count again.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"

namespace game {

class WaitTask : public engine::Component, public engine::IAutomationView {
public:
    int32_t waitTime = 5;
    game::TaskType TaskType = game::TaskType::Wait_Wait;

    void Start() override;
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    engine::Routine Wait();
    bool PointerHeld() const;
};

}  // namespace game
