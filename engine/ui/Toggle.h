#pragma once
// Toggle: an on/off Selectable; isOn()/SetIsOn(), onValueChanged with named listeners, `graphic` drawn only while on.
#include "engine/ui/Button.h"

namespace engine {

class Toggle : public Selectable, public IAutomationView {
public:
    Ref<Graphic> graphic;  // the check mark: enabled while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Changes the state; listeners hear of a change only (and only when notify).
    void SetIsOn(bool value, bool notify = true);

    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }  // a graphic wired after enabling still matches
    void OnPointerClick(PointerEventData&) override;
    void CollectOperations(std::vector<std::string>& out) const override;

private:
    void Apply();
    bool _isOn = true;
};

}  // namespace engine
