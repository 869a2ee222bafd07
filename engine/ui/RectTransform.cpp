/*
 * Turns anchors, pivots and sizes into rectangles. LocalRect places one rect within its parent's
 * unscaled rect, ChildLayout adds an object's rotation and scale to that, and ResolveLayout
 * repeats the step from the nearest canvas down. Nothing is cached, so changed fields count from
 * the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

Rect UiSpace::Apply(const Rect& r) const {
    Vec2 a = Apply(Vec2{r.x, r.y});
    Vec2 b = Apply(Vec2{r.x + r.w, r.y + r.h});
    // A negative scale swaps the mapped corners, so min and abs restore a proper rect.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect RectTransform::LocalRect(const Rect& p) const {
    const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
    const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
    // When both anchors are equal the span is zero and sizeDelta is the size itself.
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    const float px = Lerp(ax0, ax1, pivot.x) + anchoredPosition.x;
    const float py = Lerp(ay0, ay1, pivot.y) + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::WorldRect() const { return ResolveLayout(gameObject()).World(); }

Rect RectTransform::ParentRect() const {
    const GameObject* p = gameObject().parent();
    // A canvas measures against the full canvas area even when it hangs under another object.
    if (!p || gameObject().GetComponent<Canvas>()) return CanvasLayout().local;
    return ResolveLayout(*p).local;
}

Vec2 RectTransform::Size() const {
    Rect r = LocalRect(ParentRect());
    return {r.w, r.h};
}

void RectTransform::SetRect(float x, float y, float w, float h) {
    anchorMin = anchorMax = pivot = Vec2{0, 0};
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Left 20 and right 10 in a parent 400 wide give sizeDelta -30 and anchoredPosition 5: the
    // width is 370, the pivot lies at 205, and the rect runs from 20 to 390.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

void RectTransform::SetAnchored(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform& EnsureRectTransform(GameObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
    return obj.AddComponent<RectTransform>();
}

UiLayout CanvasLayout() {
    UiLayout l;
    l.local = {0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    return l;
}

UiLayout ChildLayout(const GameObject& obj, const UiLayout& parent) {
    return ChildLayout(obj, obj.GetComponent<RectTransform>(), obj.GetComponent<Canvas>() != nullptr, parent);
}

UiLayout ChildLayout(const GameObject& obj, const RectTransform* rt, bool isCanvas, const UiLayout& parent) {
    // A canvas starts afresh, ignoring the scale and rotation of the objects above it.
    if (isCanvas) return CanvasLayout();
    UiLayout l = parent;
    l.rotation += obj.transform.localRotation;
    // Without a RectTransform the object passes its parent's rect on, adding its rotation but not
    // its scale.
    if (!rt) return l;
    l.local = rt->LocalRect(parent.local);
    const Vec2 s{obj.transform.localScale.x, obj.transform.localScale.y};
    if (s.x != 1 || s.y != 1) {
        // Scale about the pivot: p' = p * s + pivot * (1 - s), then the parent's map.
        const Vec2 pv{l.local.x + rt->pivot.x * l.local.w, l.local.y + rt->pivot.y * l.local.h};
        // For a pivot at 100 and scale 0.5 the offset is 50, so the pivot maps to 100 * 0.5 + 50 =
        // 100 and stays put.
        l.space.offset = parent.space.Apply(Vec2{pv.x * (1 - s.x), pv.y * (1 - s.y)});
        l.space.scale = {parent.space.scale.x * s.x, parent.space.scale.y * s.y};
    }
    return l;
}

UiLayout ResolveLayout(const GameObject& obj) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        chain.push_back(o);
        // Nothing above a canvas can affect the result, so the climb ends there.
        if (o->GetComponent<Canvas>()) break;
    }
    UiLayout l = CanvasLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) l = ChildLayout(**it, l);
    return l;
}

}  // namespace engine
