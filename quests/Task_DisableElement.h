#pragma once
// Hides an element while its quest is current (and, for the second exit quest, while the
// panel's fixed "next" control shows).
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"

namespace game {

class Task_DisableElement : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Click_Money;
    engine::Ref<engine::GameObject> TaskElement;

    void Start() override;
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    engine::Routine Watch();
};

}  // namespace game
