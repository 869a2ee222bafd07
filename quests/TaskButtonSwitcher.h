#pragma once
// The quest button: unavailable while no quest is left (and on the start screen during
// the first-run tutorial), with an attention animation after about 15 s untouched.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

class TaskButtonSwitcher : public engine::Component {
public:
    // --- set in the scene ---
    engine::Ref<engine::Button> TaskButton;
    engine::Ref<engine::GameObject> BtnImg;
    engine::Ref<engine::GameObject> Attention;  // the attention animation, on or off as a whole

    float timer = 0;
    int32_t timerTarget = 15;

    void OnEnable() override;
    // The button's own click: the attention count starts over.
    void OnClick_ResetTimer();

    bool attentionOn() const;

private:
    void Init();
    void SetAvailable(bool available);
    engine::Routine Availability();
    engine::Routine AttentionRoutine();
};

}  // namespace game
