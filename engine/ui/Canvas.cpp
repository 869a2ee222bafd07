/*
 * Answers questions about the UI tree by walking it on each call: up through the parents for
 * groups and the enclosing canvas, down from the roots for the canvases to draw.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

void Canvas::Awake() { GetEngine().Get<EventSystem>(); }

GroupState GroupState::With(const CanvasGroup& g) const {
    GroupState s = *this;
    // Clamped so that an alpha of 2 cannot undo a parent's 0.5.
    s.alpha *= Clamp01(g.alpha);
    s.interactable = s.interactable && g.interactable;
    s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
    return s;
}

GroupState EffectiveGroup(const GameObject& obj) {
    GroupState s;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) s = s.With(*g);
    }
    return s;
}

Canvas* CanvasOf(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeSelf()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
        if (c->enabled()) out.push_back(c);
        // Returns for a disabled canvas too, so canvases nested under it are not listed as roots.
        return;  // nested canvases draw with this one
    }
    for (auto& ch : o.children()) CollectCanvases(*ch, out);
}
}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Engine& engine) {
    std::vector<Canvas*> out;
    for (auto* r : engine.Roots()) CollectCanvases(*r, out);
    // Must be stable: equal sortingOrder values keep the hierarchy order they were collected in.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace engine
