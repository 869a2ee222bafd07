#include "engine/ui/UiQuery.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {
namespace {

const Rect kCanvasRect{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};

bool NonEmpty(const Rect& r) { return r.w > 0 && r.h > 0; }

}  // namespace

std::optional<Rect> ScreenRect(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return std::nullopt;
    if (CanvasOf(obj)) return ResolveLayout(obj).World();
    const Camera* cam = Camera::Main(obj.GetEngine());
    if (!cam) return std::nullopt;
    if (auto* s = obj.GetComponent<SpriteRenderer>(); s && s->enabled()) return s->CanvasRect(*cam);
    if (auto* c = obj.GetComponent<Collider2D>(); c && c->enabled()) {
        const Bounds2D b = c->Bounds();
        return cam->WorldToCanvasRect(b.Centre(), b.Size());
    }
    return std::nullopt;
}

std::optional<Rect> VisibleRect(const GameObject& obj) {
    auto rect = ScreenRect(obj);
    if (!rect) return std::nullopt;
    Rect r = Intersect(*rect, kCanvasRect);
    if (CanvasOf(obj))
        for (const GameObject* p = obj.parent(); p; p = p->parent())
            if (auto clip = ClipRectOf(*p, ResolveLayout(*p))) r = Intersect(r, *clip);
    if (!NonEmpty(r)) return std::nullopt;
    return r;
}

bool IsVisible(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    if (CanvasOf(obj)) {
        Canvas* root = RootCanvasOf(obj);
        if (!root || !root->enabled()) return false;
        if (EffectiveGroup(obj).alpha <= 0) return false;
    }
    return VisibleRect(obj).has_value();
}

bool IsInteractable(const GameObject& obj) {
    if (!IsVisible(obj)) return false;
    if (!CanvasOf(obj)) {
        auto* c = obj.GetComponent<Collider2D>();
        return c && c->enabled();
    }
    const GroupState g = EffectiveGroup(obj);
    if (!g.interactable || !g.blocksRaycasts) return false;
    for (auto* s : obj.GetComponents<Selectable>())
        if (s->enabled() && !s->IsInteractable()) return false;
    return true;
}

std::vector<std::string> OperationsOf(const GameObject& obj) {
    std::vector<std::string> out;
    for (auto& c : obj.components())
        if (c->isActiveAndEnabled())
            if (auto* view = AutomationViewOf(*c)) view->CollectOperations(out);
    return out;
}

}  // namespace engine
