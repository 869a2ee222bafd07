/*
 * Smooths the accelerometer reading and takes a large enough distance from the smoothed value as a
 * jolt. A jolt reports the step and restarts the quiet time; enough quiet time takes the step
 * back.
 */
#include "quests/ShakeDetection.h"

#include "engine/core/Device.h"

#include <algorithm>

namespace game {

void ShakeDetection::Start() {
    // Squared once so that Update can compare squared lengths without a root: 2 becomes 4.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    // With the defaults this is about 0.017, the share of the gap closed in each frame.
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    // Starting from the current reading keeps steady gravity from looking like a jolt.
    lowPassValue = GetEngine().input().acceleration();
    StartCoroutine(QuietTimer());
}

engine::Routine ShakeDetection::QuietTimer() {
    while (true) {
        co_await engine::WaitForSeconds{kTick};
        resetTimer += static_cast<float>(kTick);
    }
}

void ShakeDetection::Update() {
    if (!ManagerIfCurrent(TaskType)) return;
    const engine::Vec3 a = GetEngine().input().acceleration();
    const float t = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
    lowPassValue.x += (a.x - lowPassValue.x) * t;
    lowPassValue.y += (a.y - lowPassValue.y) * t;
    lowPassValue.z += (a.z - lowPassValue.z) * t;
    // Measured after the filter has moved, so a jump of 2 leaves only about 1.97 and stays below
    // the threshold.
    const float dx = a.x - lowPassValue.x, dy = a.y - lowPassValue.y, dz = a.z - lowPassValue.z;
    if (dx * dx + dy * dy + dz * dz >= shakeDetectionThreshold)
        SetProgress();
    else if (resetTimer >= resetTimer_Target)
        ResetProgress();
}

void ShakeDetection::SetProgress() {
    if (auto* tm = LiveTaskManager(); tm && progressI != progressI_default) {
        tm->Progress(progressI, TaskType);
        GetEngine().device().Vibrate();
    }
    resetTimer = 0;
}

void ShakeDetection::ResetProgress() {
    if (auto* tm = LiveTaskManager(); tm && progressI != progressI_default) tm->ResetProgress(progressI, TaskType);
    resetTimer = 0;
}

}  // namespace game
