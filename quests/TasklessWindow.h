#pragma once
// The window shown once per installation when every quest is solved, with a way to the
// rating window.
#include "engine/core/Engine.h"

#include <functional>
#include <string>

namespace game {

class TasklessWindow : public engine::Component {
public:
    // --- set in the scene ---
    engine::Ref<engine::GameObject> Window;
    std::string SaveKey = "TasklessWindow";
    std::function<void(engine::GameObject& canvas)> RateWindow;

    void Start() override;
    // Opens the rating window under the scene's "Canvas".
    void OnClick_RteWindow();

private:
    engine::Routine WaitForNoQuests();
};

}  // namespace game
