#pragma once
// The first-run tutorial: a row of step objects shown one at a time until the player
// finishes it ("Tutorial" = 1), and a last step shown once ("TutorialLastStep" = 1).
// The steps before the last lead the player through one quest; the last waits for the
// player's answer.
#include "quests/TaskType.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace game {

class Tutorial : public engine::Component {
public:
    static const std::string TutorialKey;  // "Tutorial"
    static const std::string LastStepKey;  // "TutorialLastStep"

    // --- set in the scene ---
    std::vector<engine::Ref<engine::GameObject>> StepsObj;
    engine::UiEvent<> Event;  // run by every OnClick_Step(2)
    // The quest the steps lead through.
    TaskType Quest = TaskType::Click_Elephant;

    // Shows the first step while the tutorial is unfinished, or the last step when its
    // quest is already solved (the player left before answering it).
    void Start() override;
    // Hides every step, shows step `index` while unfinished; index 2 runs Event either way.
    void OnClick_Step(int index);
    // Finishes the tutorial for good.
    void OnClick_Done();
    // Shows the last step object (alone), once per installation.
    void LastStep();
    // Hides the steps that lead through the quest, which is solved now; the last step stays.
    void HideSteps();
    // The index of the step on screen, or -1.
    int ShownStep() const;

private:
    void OnClick_CloseAll();
    void ShowLast();
    void Store(const std::string& key);
};

}  // namespace game
