#pragma once
// ScrollRect (content, viewport, vertical/horizontal drag with clamping, normalized positions) and RectMask2D (clips children to its rect); ClipRectOf().
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace engine {

// Clips the drawing and hit-testing of its children to its own rect.
class RectMask2D : public Component {};

// Drags its content inside the viewport (the `viewport` rect if set, else its own), which
// clips its children. The content is kept covering the viewport: no scrolling past either
// end, and content shorter than the viewport stays at its top (or left).
class ScrollRect : public Component, public IDragFilter {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;

    // 1 at the top, 0 at the bottom (1 when there is nothing to scroll).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // 0 at the left, 1 at the right (0 when there is nothing to scroll).
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    // Canvas rect of the viewport.
    Rect ViewportRect() const;
    // Moves the content back inside its limits.
    void Clamp();

    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override { Clamp(); }

private:
    // Pixel offset in the content's parent frame per canvas pixel.
    Vec2 CanvasToContentScale() const;
    Vec2 _dragStartPosition;
};

class UiSystem;

// The clip rect a node imposes on its children, if any (RectMask2D or ScrollRect).
std::optional<Rect> ClipRectOf(const GameObject& obj, const UiLayout& layout);
std::optional<Rect> ClipRectOf(UiSystem& ui, const GameObject& obj, const UiLayout& layout);
// Intersection of two rects (empty when apart).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
