#pragma once
// UiQuery: what automation asks of an object - ScreenRect(), IsVisible(), IsInteractable(), OperationsOf().
//
// UI objects are placed by their RectTransform; world objects through the main camera by
// their SpriteRenderer (else Collider2D) bounds.
#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Canvas rect of `obj`, or nothing when it has no place on screen (inactive, or a world
// object without sprite, collider or camera).
std::optional<Rect> ScreenRect(const GameObject& obj);
// The part of ScreenRect left by the clipping of scroll views and masks above it, and the canvas.
std::optional<Rect> VisibleRect(const GameObject& obj);
// Active, under an enabled canvas with CanvasGroup alpha above 0 (UI), and not wholly off
// the canvas or clipped away. A UI object carrying Graphics or trails needs one of them
// enabled; its children are judged on their own.
bool IsVisible(const GameObject& obj);
// Visible, CanvasGroups above let the pointer through and are interactable, and every
// Selectable on it is interactable (world objects: an enabled Collider2D).
bool IsInteractable(const GameObject& obj);
// Both of the above and the visible rect, from one walk of the layout: what a scan of the
// whole scene asks of each object.
struct Visibility {
    std::optional<Rect> rect;  // VisibleRect, set only when visible
    bool interactable = false;
};
Visibility VisibilityOf(const GameObject& obj);
// Operation names bound to the pointer events of its active components.
std::vector<std::string> OperationsOf(const GameObject& obj);

}  // namespace engine
