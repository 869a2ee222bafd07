/*
 * Turns pointer events into a pressed state and a tint, and lets clicks through only while the
 * widget is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && EffectiveGroup(gameObject()).interactable;
}

Graphic* Selectable::Target() const {
    if (auto* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
    // Tested first, so a widget locked while held down shows the disabled colour, not the pressed
    // one.
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) { _pressed = _inside = true; }

void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::CollectOperations(std::vector<std::string>& out) const {
    for (auto& n : onClick.OperationNames()) out.push_back(n);
}

}  // namespace engine
