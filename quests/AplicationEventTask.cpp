/*
 * Reports one quest step on the application event chosen by EventType: lost focus for Hide, a
 * pause for TurnOffScreen. Quit is noticed late: OnDestroy stores a mark under SaveKey, and a
 * later Start that finds the mark reports the step.
 */
#include "quests/AplicationEventTask.h"

namespace game {

void AplicationEventTask::Start() {
    if (EventType == TaskAplicationEventType::Quit && GetEngine().prefs().GetInt(SaveKey, 0) != 0) SetProgress();
}

void AplicationEventTask::OnDestroy() {
    auto& prefs = GetEngine().prefs();
    if (EventType == TaskAplicationEventType::Quit && prefs.GetInt(SaveKey, 0) == 0) prefs.SetInt(SaveKey, 1);
}

void AplicationEventTask::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && EventType == TaskAplicationEventType::Hide) SetProgress();
}

void AplicationEventTask::OnApplicationPause(bool paused) {
    if (paused && EventType == TaskAplicationEventType::TurnOffScreen) SetProgress();
}

void AplicationEventTask::SetProgress() {
    if (progressI == progressI_default) return;
    if (auto* tm = LiveTaskManager()) tm->Progress(progressI, TaskType);
}

}  // namespace game
