#pragma once
// RectTransform: a UI rectangle by anchors, pivot, anchoredPosition and sizeDelta; WorldRect(), SetRect(), Stretch(); UiLayout/ResolveLayout() for the walk.
//
// Conventions (canvas space: 1080 x 1920 reference pixels, origin top-left, y down):
//   anchorMin/anchorMax  fractions of the parent rect; (0,0) is the parent's TOP-left corner
//                        and (1,1) its bottom-right, so y is measured from the top.
//   pivot                fraction of this rect, same orientation; (0,0) top-left, (0.5,0.5) centre.
//   anchoredPosition     pixels from the anchors' reference point to the pivot, y down.
//   sizeDelta            pixels added to the anchors' span (the size itself when anchors meet).
// transform.localScale scales the rect (and everything beneath it) about its pivot;
// transform.localRotation turns drawn pictures about their centre (counter-clockwise, as in
// the world); transform.localPosition plays no part in UI layout.
// An object holding a Canvas lays out at the full canvas; an object without a RectTransform
// inside a canvas fills its parent.
#include "engine/core/Object.h"

namespace engine {

// Maps a layout-frame point to canvas pixels: canvas = p * scale + offset.
struct UiSpace {
    Vec2 scale{1, 1};
    Vec2 offset;
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // Normalised, so a mirrored (negative) scale still gives a positive width and height.
    Rect Apply(const Rect& r) const;
};

// Where a UI node lies: its rect in its own layout frame and that frame's map to the canvas.
struct UiLayout {
    Rect local;
    UiSpace space;
    float rotation = 0;  // accumulated transform.localRotation, degrees
    Rect World() const { return space.Apply(local); }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // This rect in canvas pixels, through the parents up to the canvas (scales applied).
    Rect WorldRect() const;
    // This rect laid out inside `parent` (the parent's rect in its own frame, unscaled).
    Rect LocalRect(const Rect& parent) const;
    // The parent's layout rect in its own frame (what the anchors refer to).
    Rect ParentRect() const;
    // Size of the laid-out rect before scaling.
    Vec2 Size() const;

    // Top-left anchoring: x, y, w, h in the parent's pixels from its top-left corner.
    void SetRect(float x, float y, float w, float h);
    // Fills the parent, less the given margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Anchors and pivot at one point of the parent (e.g. {0.5, 1} bottom centre), offset and size.
    void SetAnchored(Vec2 anchor, Vec2 position, Vec2 size);
};

// Adds a RectTransform unless the object has one; returns it.
RectTransform& EnsureRectTransform(GameObject& obj);

// Layout of the full canvas (what a Canvas object lays out at).
UiLayout CanvasLayout();
// Layout of `obj`, given the layout of its parent.
UiLayout ChildLayout(const GameObject& obj, const UiLayout& parent);
// The same, with the object's RectTransform (or null) and whether it holds a Canvas known.
UiLayout ChildLayout(const GameObject& obj, const RectTransform* rt, bool isCanvas, const UiLayout& parent);
// Layout of `obj` from the nearest Canvas above it (or the full canvas when there is none).
UiLayout ResolveLayout(const GameObject& obj);

}  // namespace engine
