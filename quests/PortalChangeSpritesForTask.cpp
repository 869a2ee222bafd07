/*
 * Polls whether the quest is current and swaps the pictures only when that changes, with
 * taskEnabled remembering which set was applied last.
 */
#include "quests/PortalChangeSpritesForTask.h"

namespace game {

void PortalChangeSpritesForTask::OnEnable() {
    // Makes a current quest apply its pictures again after each enable.
    taskEnabled = false;
    StartCoroutine(Watch());
}

void PortalChangeSpritesForTask::Apply(const std::vector<std::string>& pictures) {
    // Stops at the shorter list: with 3 holders and 2 pictures, the third holder stays as it is.
    for (size_t i = 0; i < holders.size() && i < pictures.size(); ++i)
        if (auto* img = holders[i].get()) img->picture = pictures[i];
}

engine::Routine PortalChangeSpritesForTask::Watch() {
    while (true) {
        const bool current = ManagerIfCurrent(TaskType) != nullptr;
        if (current && !taskEnabled) {
            Apply(taskSprites);
            taskEnabled = true;
        } else if (!current && taskEnabled) {
            Apply(defaultSprites);
            taskEnabled = false;
        }
        co_await engine::WaitForSeconds{kCheckInterval};
    }
}

}  // namespace game
