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
    // Only the play screen carries a charge.
    p.charge = []() -> nlohmann::json {
        auto* g = game::Game::instance.get();
        if (!g) return nullptr;
        return {{"energy", g->Energy}, {"max", g->EnergyMax}, {"seconds", g->seconds}};
    };
    return p;
}

}  // namespace hosts
