/*
 * Sizes and draws images. Draw takes its rectangle and tint from the context, leaves early when
 * nothing would show, then fills a plain rectangle if there is no picture or hands a PictureDraw
 * to the renderer. Solid gauges are cut to size here, while picture gauges pass their fill
 * settings on.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void Image::SetNativeSize() {
    auto& ui = GetEngine().Get<UiSystem>();
    const Vec2 native = ui.pictures().NativeSize(picture);
    if (native.x <= 0 || native.y <= 0) {
        Log::Warningf("SetNativeSize on \"{}\": picture \"{}\" has no native size; size kept", gameObject().Path(),
                      picture);
        return;
    }
    auto& rt = EnsureRectTransform(gameObject());
    const Rect parent = rt.ParentRect();
    // sizeDelta is added to the anchors' span, so take the span off to land on the native size.
    rt.sizeDelta = {native.x - (rt.anchorMax.x - rt.anchorMin.x) * parent.w,
                    native.y - (rt.anchorMax.y - rt.anchorMin.y) * parent.h};
}

namespace {
// Shrinks or grows to the largest centred fit. A 200x100 picture in a 100x100 rect gets scale 0.5,
// so it becomes 100x50 and sits 25 lower. An unknown native size returns the rect unchanged.
Rect FitAspect(const Rect& r, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float s = std::min(r.w / native.x, r.h / native.y);
    const float w = native.x * s, h = native.y * s;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// The filled part of a solid gauge (horizontal or vertical).
Rect FilledPart(const Rect& r, FillMethod m, float amount, bool fromEnd) {
    if (m == FillMethod::Horizontal) {
        const float w = r.w * amount;
        return {fromEnd ? r.x + r.w - w : r.x, r.y, w, r.h};
    }
    const float h = r.h * amount;
    // Y grows downwards, so filling from the bottom starts at r.y + r.h - h.
    return {r.x, fromEnd ? r.y : r.y + r.h - h, r.w, h};
}
}  // namespace

void Image::Draw(DrawContext& ctx) const {
    const Rect dst = ctx.layout.World();
    const Color c = Tint(color, ctx.tint);
    if (c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const bool filled = type == Type::Filled && fillMethod != FillMethod::None;
    const float amount = Clamp01(fillAmount);
    if (filled && amount <= 0) return;

    if (picture.empty()) {
        // The smaller axis scale is used, and its absolute value, so a mirrored image keeps a
        // positive radius.
        const float radius = cornerRadius * std::min(std::abs(ctx.layout.space.scale.x), std::abs(ctx.layout.space.scale.y));
        if (!filled || amount >= 1) {
            ctx.renderer.FillRect(dst, c, radius);
            return;
        }
        FillMethod m = fillMethod;
        if (m == FillMethod::Radial360) {
            ctx.ui.WarnOnce("radial-solid:" + gameObject().Path(),
                            "Image \"" + gameObject().Path() + "\": a radial fill needs a picture; drawn as a vertical fill");
            m = FillMethod::Vertical;
        }
        // A partly filled gauge has square corners; only a full one is rounded.
        ctx.renderer.FillRect(FilledPart(dst, m, amount, fillOrigin != 0), c, 0);
        return;
    }

    PictureDraw d;
    d.picture = picture;
    d.dst = preserveAspect ? FitAspect(dst, ctx.ui.pictures().NativeSize(picture)) : dst;
    d.tint = c;
    d.rotation = -ctx.layout.rotation;  // ours turn counter-clockwise, the renderer's clockwise
    if (filled) {
        d.fill = fillMethod;
        d.fillAmount = amount;
        d.fillFromEnd = fillOrigin != 0;
    }
    ctx.renderer.DrawPicture(d);
}

}  // namespace engine
