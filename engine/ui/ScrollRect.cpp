/*
 * Keeps scrollable content covering its viewport and works out the rects that masks and scroll
 * areas impose on their children. Positions are compared in canvas pixels, then the difference is
 * converted by CanvasToContentScale() and added to content->anchoredPosition, the value that
 * scrolling changes. OnBeginDrag() stores the start position, and OnDrag() rebuilds from it before
 * calling Clamp().
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that only touch count as apart: spans 0..100 and 100..200 give x1 == x0. Returning
    // zeros keeps width and height from going negative.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> ClipRectOf(const GameObject& obj, const UiLayout& layout) {
    return ClipRectOf(obj.GetEngine().Get<UiSystem>(), obj, layout);
}

// Several enabled clippers on one object narrow each other. nullopt means there is none, which
// differs from an empty rect.
std::optional<Rect> ClipRectOf(UiSystem& ui, const GameObject& obj, const UiLayout& layout) {
    std::optional<Rect> clip;
    for (auto& c : obj.components()) {
        const uint32_t k = ui.KindOf(*c);
        if (!(k & (kUiMask | kUiScroll)) || !c->enabled()) continue;
        if (k & kUiMask) {
            clip = clip ? Intersect(*clip, layout.World()) : layout.World();
        } else {
            const auto* s = static_cast<const ScrollRect*>(c.get());
            const Rect v = s->viewport ? s->viewport->WorldRect() : layout.World();
            clip = clip ? Intersect(*clip, v) : v;
        }
    }
    return clip;
}

Rect ScrollRect::ViewportRect() const { return viewport ? viewport->WorldRect() : ResolveLayout(gameObject()).World(); }

Vec2 ScrollRect::CanvasToContentScale() const {
    Vec2 s{1, 1};
    if (!content) return s;
    if (auto* p = content->gameObject().parent()) {
        const UiSpace space = ResolveLayout(*p).space;
        // A zero scale maps to 0, so the content stays put instead of moving by an infinite
        // amount.
        s = {space.scale.x != 0 ? 1 / space.scale.x : 0, space.scale.y != 0 ? 1 / space.scale.y : 0};
    }
    return s;
}

void ScrollRect::Clamp() {
    if (!content) return;
    const Rect v = ViewportRect();
    const Rect c = content->WorldRect();
    auto correction = [](float vStart, float vSize, float cStart, float cSize) {
        if (cSize <= vSize) return vStart - cStart;  // short content sits at the start
        if (cStart > vStart) return vStart - cStart;
        // With a viewport at 100 of size 400, content at -600 of size 1000 ends at 400, so it
        // moves by +100 to reach 500.
        if (cStart + cSize < vStart + vSize) return (vStart + vSize) - (cStart + cSize);
        return 0.0f;
    };
    const Vec2 k = CanvasToContentScale();
    if (vertical) content->anchoredPosition.y += correction(v.y, v.h, c.y, c.h) * k.y;
    if (horizontal) content->anchoredPosition.x += correction(v.x, v.w, c.x, c.w) * k.x;
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 1;
    const Rect v = ViewportRect(), c = content->WorldRect();
    const float range = c.h - v.h;
    if (range <= 0) return 1;
    // Content 1000 high in a 400 high viewport has range 600; with its top 150 above the
    // viewport's, the result is 1 - 150/600 = 0.75.
    return Clamp01(1 - (v.y - c.y) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content || !std::isfinite(value)) return;
    const Rect v = ViewportRect(), c = content->WorldRect();
    const float range = c.h - v.h;
    if (range <= 0) return;
    const float wantTop = v.y - (1 - Clamp01(value)) * range;
    content->anchoredPosition.y += (wantTop - c.y) * CanvasToContentScale().y;
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!content) return 0;
    const Rect v = ViewportRect(), c = content->WorldRect();
    const float range = c.w - v.w;
    if (range <= 0) return 0;
    return Clamp01((v.x - c.x) / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (!content || !std::isfinite(value)) return;
    const Rect v = ViewportRect(), c = content->WorldRect();
    const float range = c.w - v.w;
    if (range <= 0) return;
    const float wantLeft = v.x - Clamp01(value) * range;
    content->anchoredPosition.x += (wantLeft - c.x) * CanvasToContentScale().x;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    if (content) _dragStartPosition = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    const Vec2 k = CanvasToContentScale();
    // Measured from the press, not from the last event, so what Clamp() takes away does not build
    // up over a drag.
    const Vec2 moved = e.position - e.pressPosition;
    if (vertical) content->anchoredPosition.y = _dragStartPosition.y + moved.y * k.y;
    if (horizontal) content->anchoredPosition.x = _dragStartPosition.x + moved.x * k.x;
    Clamp();
}

}  // namespace engine
