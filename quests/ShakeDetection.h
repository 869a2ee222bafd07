#pragma once
// The shake quest: a jolt whose change from the smoothed acceleration reaches 2 g sets the
// step and vibrates; after 1.5 s without one (counted in 0.25 s ticks) the step is taken back.
#include "quests/QuestDetector.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class ShakeDetection : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Click_Money;
    int32_t progressI = kStepNotSet;
    const int32_t progressI_default = kStepNotSet;

    float accelerometerUpdateInterval = 1.0f / 60.0f;
    float lowPassKernelWidthInSeconds = 1.0f;
    float shakeDetectionThreshold = 2.0f;  // squared when the detector starts
    float lowPassFilterFactor = 0;
    engine::Vec3 lowPassValue;
    float resetTimer = 0;
    float resetTimer_Target = 1.5f;

    static constexpr double kTick = 0.25;

    void Start() override;
    void Update() override;
    // Reports the step and vibrates; restarts the quiet time.
    void SetProgress();
    // Takes the step back; restarts the quiet time.
    void ResetProgress();
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    engine::Routine QuietTimer();
};

}  // namespace game
