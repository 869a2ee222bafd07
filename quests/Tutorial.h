#pragma once
// The first-run tutorial: a row of step objects shown one at a time until the player
// finishes it ("Tutorial" = 1), and a last step shown once ("TutorialLastStep" = 1).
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

    // Shows the first step while the tutorial is unfinished.
    void Start() override;
    // Hides every step, shows step `index` while unfinished; index 2 runs Event either way.
    void OnClick_Step(int index);
    // Finishes the tutorial for good.
    void OnClick_Done();
    // Shows the last step object, once per installation.
    void LastStep();

private:
    void OnClick_CloseAll();
    void Store(const std::string& key);
};

}  // namespace game
