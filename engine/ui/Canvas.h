#pragma once
// Canvas (root of a UI tree, sortingOrder) and CanvasGroup (alpha, interactable, blocksRaycasts); GroupState/EffectiveGroup(), CanvasOf().
#include "engine/core/Object.h"

#include <vector>

namespace engine {

// Canvases draw above the world sprites in ascending sortingOrder (SDK overlays use 1000).
// A Canvas always lays out at the full 1080 x 1920 canvas; one nested inside another is drawn
// as part of its parent's tree.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    // A canvas brings the pointer dispatch with it, so no scene can forget it.
    void Awake() override;
};

// Fades and locks a subtree; each value multiplies (alpha) or ands (flags) down the tree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The combined effect of the enabled CanvasGroups on an object and its ancestors.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    GroupState With(const CanvasGroup& g) const;
};

// Combined groups on `obj` and every object above it.
GroupState EffectiveGroup(const GameObject& obj);
// The nearest Canvas on `obj` or above it, or nullptr outside any canvas.
Canvas* CanvasOf(const GameObject& obj);
// The top-most Canvas above `obj` (the one whose sortingOrder places the tree).
Canvas* RootCanvasOf(const GameObject& obj);
// Active, enabled root canvases, bottom first: ascending sortingOrder, then hierarchy order.
std::vector<Canvas*> CanvasesInDrawOrder(const Engine& engine);

}  // namespace engine
