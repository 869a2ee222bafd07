#pragma once
// WalkUi(): depth-first walk of a canvas tree with each node's layout, combined CanvasGroups and clip rect (shared by drawing and hit-testing).
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <optional>

namespace engine {

struct UiNode {
    GameObject& obj;
    UiLayout layout;
    GroupState group;
    std::optional<Rect> clip;  // what the node and its subtree are clipped to
};

// Visits active objects from `root` down, parents before children and siblings in order.
// enter(node) returns false to skip the subtree; leave(node) follows the node's children.
template <class Enter, class Leave>
void WalkUi(UiSystem& ui, GameObject& root, const UiLayout& parentLayout, const GroupState& parentGroup,
            const std::optional<Rect>& parentClip, Enter&& enter, Leave&& leave) {
    if (!root.activeSelf()) return;
    // One look at the components finds everything the layout needs.
    const RectTransform* rt = nullptr;
    bool isCanvas = false, clips = false;
    GroupState group = parentGroup;
    for (auto& c : root.components()) {
        const uint32_t k = ui.KindOf(*c);
        if (!k) continue;
        if ((k & kUiRect) && !rt) rt = static_cast<const RectTransform*>(c.get());
        if (k & kUiCanvas) isCanvas = true;
        if ((k & kUiGroup) && c->enabled()) group = group.With(static_cast<const CanvasGroup&>(*c));
        if ((k & (kUiMask | kUiScroll)) && c->enabled()) clips = true;
    }
    UiNode node{root, ChildLayout(root, rt, isCanvas, parentLayout), group, parentClip};
    if (!enter(node)) return;
    std::optional<Rect> childClip = parentClip;
    if (clips)
        if (auto own = ClipRectOf(ui, root, node.layout)) childClip = childClip ? Intersect(*childClip, *own) : *own;
    // By index, holding each child: a custom graphic's Draw that re-parents must not crash the walk.
    for (size_t i = 0; i < root.children().size(); ++i) {
        const auto child = root.children()[i];
        WalkUi(ui, *child, node.layout, node.group, childClip, enter, leave);
    }
    leave(node);
}

template <class Enter>
void WalkUi(UiSystem& ui, GameObject& root, Enter&& enter) {
    WalkUi(ui, root, CanvasLayout(), GroupState{}, std::nullopt, enter, [](const UiNode&) {});
}

}  // namespace engine
