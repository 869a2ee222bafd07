#pragma once
// The tap detector: a tap on its object, a counted series of taps, or its object being
// shown reports progress to the quest manager. It can also show an extra element only
// while its quest is current, and carries the quest button's open-info action.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <random>

namespace game {

class Task_ClickEvent : public engine::Component, public engine::IAutomationView {
public:
    // --- set in the scene ---
    bool CanDisableElement = false;
    engine::Ref<engine::GameObject> TaskElement;  // shown only while the quest is current
    bool useCounter = false;
    engine::Ref<engine::Text> CounterTxt;
    bool StartScreenOnly = false;  // taps count only in the scene "StartScreen"
    bool EnabledProgress = false;  // report when shown, clear when hidden
    game::TaskType TaskType = game::TaskType::Click_Money;
    int32_t progressI = kStepNotSet;

    int32_t counterValue = 0;
    const int32_t progressI_default = kStepNotSet;
    engine::Ref<game::TaskManager> TaskManager;  // looked up at start

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The object's tap handler.
    void onClick_Progress();
    // The quest button's action: the panel's riddle window.
    void onClick_OpenCurrentTaskInfo();

    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    engine::Routine VisibilityRoutine();
    IQuestInfoPanel* Panel() const;

    engine::Ref<engine::Component> _taskUI;
    std::mt19937 _rng{std::random_device{}()};
};

}  // namespace game
