#pragma once
// Swaps the pictures of a set of holders while its quest is current, checked every 0.3 s.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace game {

class PortalChangeSpritesForTask : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Click_Money;
    std::vector<engine::Ref<engine::Image>> holders;  // index-aligned with the two lists
    std::vector<std::string> defaultSprites;
    std::vector<std::string> taskSprites;
    bool taskEnabled = false;

    static constexpr double kCheckInterval = 0.3;

    void OnEnable() override;
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    engine::Routine Watch();
    void Apply(const std::vector<std::string>& pictures);
};

}  // namespace game
