/*
 * Polls the x acceleration in Update while ManagerIfCurrent accepts TaskType, and reports the step
 * progressI to the live task manager or takes it back. With showObj set, objs appear when a report
 * leaves the task done and are hidden while the quest is not current.
 */
#include "quests/AccelerometerInfo.h"

#include <cmath>

namespace game {

void AccelerometerInfo::ShowObjs(bool on) {
    for (auto& o : objs)
        if (auto* obj = o.get()) obj->SetActive(on);
}

void AccelerometerInfo::Update() {
    if (ManagerIfCurrent(TaskType)) {
        const float x = GetEngine().input().acceleration().x;
        const bool tilt = OnlyRightSide ? x >= kTilt : std::fabs(x) >= kTilt;
        if (tilt)
            SetProgress();
        else
            ResetProgress();
    } else if (showObj) {
        ShowObjs(false);
    }
}

void AccelerometerInfo::SetProgress() {
    // A step still at kStepNotSet was never configured, so there is nothing to report.
    if (progressI == progressI_default) return;
    auto* tm = LiveTaskManager();
    if (tm) tm->Progress(progressI, TaskType);
    if (showObj && tm && tm->TaskIsDone()) ShowObjs(true);
}

void AccelerometerInfo::ResetProgress() {
    if (auto* tm = LiveTaskManager(); tm && progressI != progressI_default) tm->ResetProgress(progressI, TaskType);
}

}  // namespace game
