/*
 * Flattens the scene into objects outside canvases and a separate list of canvases. CollectWorld
 * walks each root's tree, WorldSortingOrder reads an object's place from its components, and
 * SceneDrawOrder sorts the result. Entries hold plain pointers, so a result must not outlive the
 * objects in it.
 */
#include "engine/ui/DrawOrder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TrailRenderer.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

void CollectWorld(UiSystem& ui, GameObject& o, std::vector<WorldEntry>& out) {
    if (!o.activeSelf()) return;
    // The enabled flag is not checked, so a disabled canvas also ends the walk for its subtree.
    for (auto& c : o.components())
        if (ui.KindOf(*c) & kUiCanvas) return;  // the canvas list draws it
    out.push_back({&o, WorldSortingOrder(ui, o)});
    for (size_t i = 0; i < o.children().size(); ++i) CollectWorld(ui, *o.children()[i], out);
}

}  // namespace

int WorldSortingOrder(UiSystem& ui, const GameObject& obj) {
    const TrailRenderer* trail = nullptr;
    for (auto& c : obj.components()) {
        const uint32_t k = ui.KindOf(*c);
        if (!(k & (kUiSprite | kUiTrail)) || !c->enabled()) continue;
        if (k & kUiSprite) return static_cast<const SpriteRenderer&>(*c).sortingOrder;
        const auto* t = static_cast<const TrailRenderer*>(c.get());
        // A trail is only remembered here, since a sprite later in the component list still wins.
        if (!trail && t->space == TrailRenderer::Space::World) trail = t;
    }
    return trail ? trail->sortingOrder : 0;
}

SceneOrder SceneDrawOrder(Engine& engine) {
    auto& ui = engine.Get<UiSystem>();
    SceneOrder order;
    for (auto* root : engine.Roots()) CollectWorld(ui, *root, order.world);
    // Stability keeps hierarchy order among equals: orders 0, 1, 0 come out as first, third,
    // second.
    std::stable_sort(order.world.begin(), order.world.end(),
                     [](const WorldEntry& a, const WorldEntry& b) { return a.sortingOrder < b.sortingOrder; });
    order.canvases = CanvasesInDrawOrder(engine);
    return order;
}

}  // namespace engine
