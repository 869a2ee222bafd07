#pragma once
// Gui: immediate-mode buttons for OnGUI - Button(rect, label, operation) is true in the release frame; Buttons() of the last pass, ButtonAt(), IsPressed().
#include "engine/core/Engine.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct GuiButton {
    Rect rect;  // canvas pixels
    std::string label;
    std::string operation;  // the name given, else the label
    bool drawn = true;      // false: takes presses but draws nothing (a hidden control)
};

// Buttons live for one OnGUI pass: BeforeGui opens a pass, AfterGui keeps its buttons so the
// render walk draws them above everything (in the next frame's render) and automation and
// the EventSystem (which lets them take presses first) can find them.
class Gui : public EngineSystem {
public:
    explicit Gui(Engine& engine) : _engine(engine) {}

    float fontSize = 36;
    Color buttonColor{0.2f, 0.2f, 0.2f, 0.85f};
    Color pressedColor{0.35f, 0.35f, 0.35f, 0.95f};
    Color labelColor = Color::White();

    // Call from OnGUI. True in the frame the pointer is released inside `r` after the press
    // that began inside it.
    // With drawn false the button is invisible but takes presses all the same.
    bool Button(Rect r, const std::string& label, const std::string& operationName = "", bool drawn = true);

    // The buttons of the last finished pass, in call order (later ones on top).
    const std::vector<GuiButton>& Buttons() const { return _last; }
    // The top-most button of the last pass under `p`.
    std::optional<GuiButton> ButtonAt(Vec2 p) const;
    // Whether `b` is held down with the pointer over it.
    bool IsPressed(const GuiButton& b) const;

    void OnInput() override;
    void BeforeGui() override { _current.clear(); }
    void AfterGui() override { _last = std::move(_current); _current.clear(); }
    void OnSceneUnloaded() override;

private:
    Engine& _engine;
    std::vector<GuiButton> _current, _last;
    Vec2 _pressPosition;
    bool _pressed = false;
};

}  // namespace engine
