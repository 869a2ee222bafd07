/*
 * Turns the tagged trail object's entry into a zone into one step report; colliders with another
 * tag are ignored.
 */
#include "quests/DrawEightTrigger.h"

#include "quests/DrawEight.h"

namespace game {

void DrawEightTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().tag == DrawEight::kTrailTag) SetProgress();
}

void DrawEightTrigger::SetProgress() {
    if (progressI == progressI_default) return;
    if (auto* tm = LiveTaskManager()) tm->Progress(progressI, TaskType);
}

}  // namespace game
