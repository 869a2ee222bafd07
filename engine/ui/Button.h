#pragma once
// Selectable (interactable, targetGraphic, pressed/disabled tints, CurrentTint) and Button (onClick with named listeners).
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A widget that takes presses. The render walk multiplies CurrentTint() into the target
// graphic (the targetGraphic, else the Graphic on the same object).
class Selectable : public Component, public IDragFilter {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, enabled, and every CanvasGroup above it interactable.
    bool IsInteractable() const;
    Graphic* Target() const;
    // Held down with the pointer still over it.
    bool IsPressed() const { return _pressed && _inside; }
    Color CurrentTint() const;

    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return false; }  // a drag goes on to a scroll view above
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override { _inside = true; }
    void OnPointerExit(PointerEventData&) override { _inside = false; }
    void OnDisable() override { _pressed = _inside = false; }

private:
    bool _pressed = false;
    bool _inside = false;
};

class Button : public Selectable, public IAutomationView {
public:
    UiEvent<> onClick;

    // Clicks as a tap would (when interactable); automation and keyboard paths use it.
    void Click();
    void OnPointerClick(PointerEventData&) override { Click(); }
    void CollectOperations(std::vector<std::string>& out) const override;
};

}  // namespace engine
