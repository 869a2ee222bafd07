/*
 * Collects the buttons declared in each OnGUI pass and detects clicks from one remembered press
 * position, so OnInput must run before Button in a frame.
 */
#include "engine/ui/Gui.h"

namespace engine {

void Gui::OnInput() {
    auto& in = _engine.input();
    if (in.GetMouseButtonDown()) {
        _pressPosition = in.mousePosition();
        _pressed = true;
    } else if (!in.GetMouseButton() && !in.GetMouseButtonUp()) {
        // Not cleared in the release frame, because Button still needs it then.
        _pressed = false;
    }
}

bool Gui::Button(Rect r, const std::string& label, const std::string& operationName, bool drawn) {
    _current.push_back({r, label, operationName.empty() ? label : operationName, drawn});
    auto& in = _engine.input();
    if (!in.GetMouseButtonUp() || !_pressed) return false;
    // Both ends must lie inside, so sliding onto or off a button does not click it.
    return r.Contains(_pressPosition) && r.Contains(in.mousePosition());
}

std::optional<GuiButton> Gui::ButtonAt(Vec2 p) const {
    for (auto it = _last.rbegin(); it != _last.rend(); ++it)
        if (it->rect.Contains(p)) return *it;
    return std::nullopt;
}

bool Gui::IsPressed(const GuiButton& b) const {
    auto& in = _engine.input();
    return in.GetMouseButton() && _pressed && b.rect.Contains(_pressPosition) && b.rect.Contains(in.mousePosition());
}

void Gui::OnSceneUnloaded() {
    _current.clear();
    // Dropped too, so EventSystem cannot hit the old scene's buttons.
    _last.clear();
    _pressed = false;
}

}  // namespace engine
