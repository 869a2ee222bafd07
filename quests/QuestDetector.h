#pragma once
// What the quest detectors share: the "not set" step, the live quest manager, and the
// panel operations some detectors call.
#include "quests/TaskManager.h"
#include "quests/TaskType.h"

namespace game {

// A detector's step index that means "not set".
inline constexpr int32_t kStepNotSet = 10000;

// The quest panel operations the detectors use; the scene's quest panel implements them.
class IQuestInfoPanel {
public:
    virtual ~IQuestInfoPanel() = default;
    // Opens the panel's riddle window (the quest button's action).
    virtual void OpenInfoWindow() = 0;
    // Whether the panel's fixed "next" control is showing.
    virtual bool NextBtnFixShowing() const = 0;
};

// The live quest manager, or null.
inline TaskManager* LiveTaskManager() { return TaskManager::Instance(); }

// The live manager when it has quests left and `type` is the current one, else null.
inline TaskManager* ManagerIfCurrent(TaskType type) {
    auto* tm = LiveTaskManager();
    if (!tm || tm->TaskIsNull() || tm->GetCurrentTaskType() != type) return nullptr;
    return tm;
}

}  // namespace game
