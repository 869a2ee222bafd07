#include "hosts/GameProbe.h"

#include "quests/TaskManager.h"
#include "quests/TaskType.h"

namespace hosts {

GameProbe MakeGameProbe() {
    GameProbe p;
    p.quest = []() -> nlohmann::json {
        auto* tm = game::TaskManager::Instance();
        if (!tm || tm->TaskIsNull()) return nullptr;
        return {{"type", game::TaskTypeName(tm->GetCurrentTaskType())},
                {"number", tm->GetQuestNumber()},
                {"count", tm->GetCurrentTaskNumber()},
                {"open", tm->OpenQuestCount()}};
    };
    // The portal screen reports its charge once it exists; until then there is none.
    p.charge = []() -> nlohmann::json { return nullptr; };
    return p;
}

}  // namespace hosts
