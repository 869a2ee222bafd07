#include "hosts/GameProbe.h"

#include "portal/Game.h"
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
    // The current quest's number counts the offered quests from 1, so the ones behind it are
    // one fewer; with none left it stands one past the last. A skip sends its quest to the
    // back of the list, so only solved quests are behind.
    p.finished = []() -> nlohmann::json {
        auto* tm = game::TaskManager::Instance();
        if (!tm) return nullptr;
        return tm->GetQuestNumber() - 1;
    };
    // Only the play screen carries a charge.
    p.charge = []() -> nlohmann::json {
        auto* g = game::Game::instance.get();
        if (!g) return nullptr;
        return {{"energy", g->Energy}, {"max", g->EnergyMax}, {"seconds", g->seconds}};
    };
    return p;
}

}  // namespace hosts
