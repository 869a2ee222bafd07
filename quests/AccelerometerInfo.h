#pragma once
// The tilt quest: the phone held on its side (|x| >= 0.8 g, or x >= 0.8 g with
// OnlyRightSide). The step holds only while the tilt does.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"

#include <vector>

namespace game {

class AccelerometerInfo : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Click_Money;
    int32_t progressI = kStepNotSet;
    const int32_t progressI_default = kStepNotSet;
    bool OnlyRightSide = false;
    bool showObj = false;
    std::vector<engine::Ref<engine::GameObject>> objs;  // shown once the quest is done

    static constexpr float kTilt = 0.8f;

    void Update() override;
    // Reports the step; shows objs when the quest is then done.
    void SetProgress();
    // Takes the step back.
    void ResetProgress();
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    void ShowObjs(bool on);
};

}  // namespace game
