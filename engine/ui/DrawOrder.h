#pragma once
// SceneDrawOrder(): what the running scene draws, back to front. The renderer, the pointer
// hit test and automation's object scan all walk this, so they agree on what is on top.
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Canvas;
class UiSystem;

struct WorldEntry {
    GameObject* object;
    int sortingOrder;
};

struct SceneOrder {
    // Active objects outside every canvas, bottom first: ascending sortingOrder, then
    // hierarchy order (parents before children, earlier siblings first).
    std::vector<WorldEntry> world;
    // Above the world: active, enabled canvases that sit in no other canvas, bottom first by
    // sortingOrder, then hierarchy order; wherever they hang (a root or under a world
    // object). Each draws its tree depth-first, a nested canvas as part of its parent's tree.
    std::vector<Canvas*> canvases;
};

SceneOrder SceneDrawOrder(Engine& engine);
// A world object's place: its first enabled SpriteRenderer's sortingOrder, else its first
// enabled world-space TrailRenderer's, else 0.
int WorldSortingOrder(UiSystem& ui, const GameObject& obj);

}  // namespace engine
