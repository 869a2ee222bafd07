/*
 * Keeps a toggle's state and its check mark in step: clicks flip the state through SetIsOn, which
 * updates the graphic before any listener runs.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value, bool notify) {
    const bool changed = value != _isOn;
    _isOn = value;
    Apply();
    if (changed && notify) onValueChanged.Invoke(_isOn);
}

void Toggle::Apply() {
    if (auto* g = graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::CollectOperations(std::vector<std::string>& out) const {
    for (auto& n : onValueChanged.OperationNames()) out.push_back(n);
}

}  // namespace engine
