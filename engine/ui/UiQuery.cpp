#include "engine/ui/UiQuery.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace engine {
namespace {

const Rect kCanvasRect{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};

bool NonEmpty(const Rect& r) { return r.w > 0 && r.h > 0; }

// Canvas rect of an active object under no canvas, through the main camera.
std::optional<Rect> WorldObjectRect(const GameObject& obj) {
    const Camera* cam = Camera::Main(obj.GetEngine());
    if (!cam) return std::nullopt;
    if (auto* s = obj.GetComponent<SpriteRenderer>(); s && s->enabled()) return s->CanvasRect(*cam);
    if (auto* c = obj.GetComponent<Collider2D>(); c && c->enabled()) {
        const Bounds2D b = c->Bounds();
        return cam->WorldToCanvasRect(b.Centre(), b.Size());
    }
    return std::nullopt;
}

// A UI object whose pictures and trails are all switched off draws nothing of its own.
// One with none of them (a container, a layout group) is judged by its place alone.
bool DrawsNothing(const GameObject& obj) {
    auto& ui = obj.GetEngine().Get<UiSystem>();
    bool draws = false, any = false;
    for (auto& c : obj.components()) {
        if (!(ui.KindOf(*c) & (kUiGraphic | kUiTrail))) continue;
        any = true;
        if (c->enabled()) draws = true;
    }
    return any && !draws;
}

}  // namespace

std::optional<Rect> ScreenRect(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return std::nullopt;
    if (CanvasOf(obj)) return ResolveLayout(obj).World();
    return WorldObjectRect(obj);
}

std::optional<Rect> VisibleRect(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return std::nullopt;
    // A UI object and its parents up to the nearest canvas are laid out once, top-down:
    // each of them both places the object and may clip it.
    std::vector<const GameObject*> chain;
    bool ui = false;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>()) {
            ui = true;
            break;
        }
    }
    if (!ui) {
        auto rect = WorldObjectRect(obj);
        if (!rect) return std::nullopt;
        const Rect r = Intersect(*rect, kCanvasRect);
        if (!NonEmpty(r)) return std::nullopt;
        return r;
    }
    std::vector<UiLayout> layouts(chain.size());
    UiLayout l = CanvasLayout();
    for (size_t i = chain.size(); i-- > 0;) layouts[i] = l = ChildLayout(*chain[i], l);
    Rect r = Intersect(layouts[0].World(), kCanvasRect);
    for (size_t i = 1; i < chain.size(); ++i)
        if (auto clip = ClipRectOf(*chain[i], layouts[i])) r = Intersect(r, *clip);
    // Above a nested canvas: each parent by its own canvas.
    for (const GameObject* p = chain.back()->parent(); p; p = p->parent())
        if (auto clip = ClipRectOf(*p, ResolveLayout(*p))) r = Intersect(r, *clip);
    if (!NonEmpty(r)) return std::nullopt;
    return r;
}

Visibility VisibilityOf(const GameObject& obj) {
    Visibility v;
    if (!obj.activeInHierarchy()) return v;
    const bool ui = CanvasOf(obj) != nullptr;
    GroupState group;
    if (ui) {
        Canvas* root = RootCanvasOf(obj);
        if (!root || !root->enabled()) return v;
        group = EffectiveGroup(obj);
        if (group.alpha <= 0) return v;
        if (DrawsNothing(obj)) return v;
    }
    v.rect = VisibleRect(obj);
    if (!v.rect) return v;
    if (!ui) {
        auto* c = obj.GetComponent<Collider2D>();
        v.interactable = c && c->enabled();
        return v;
    }
    v.interactable = group.interactable && group.blocksRaycasts;
    for (auto* s : obj.GetComponents<Selectable>())
        if (v.interactable && s->enabled() && !s->IsInteractable()) v.interactable = false;
    return v;
}

bool IsVisible(const GameObject& obj) { return VisibilityOf(obj).rect.has_value(); }

bool IsInteractable(const GameObject& obj) { return VisibilityOf(obj).interactable; }

std::vector<std::string> OperationsOf(const GameObject& obj) {
    std::vector<std::string> out;
    for (auto& c : obj.components())
        if (c->isActiveAndEnabled())
            if (auto* view = AutomationViewOf(*c)) view->CollectOperations(out);
    return out;
}

}  // namespace engine
