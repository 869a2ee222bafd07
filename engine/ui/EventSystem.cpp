// Pointer dispatch. Sections: hit-testing, handlers, press / hold / release.
#include "engine/ui/EventSystem.h"
#include "engine/core/TypeName.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

// ---------------------------------------------------------------- hit-testing

namespace {

void HitCanvas(UiSystem& ui, Canvas& canvas, Vec2 p, std::vector<HitInfo>& out) {
    std::vector<HitInfo> found;  // bottom first
    WalkUi(ui, canvas.gameObject(), [&](const UiNode& n) {
        if (n.clip && !n.clip->Contains(p)) return false;
        if (!n.group.blocksRaycasts) return false;
        const Rect r = n.layout.World();
        if (!r.Contains(p)) return true;
        for (auto& c : n.obj.components())
            if ((ui.KindOf(*c) & kUiGraphic) && c->enabled() && static_cast<const Graphic&>(*c).raycastTarget) {
                HitInfo h;
                h.object = &n.obj;
                h.handler = EventSystem::HandlerFor(&n.obj, false);
                h.rect = r;
                h.sortingOrder = canvas.sortingOrder;
                found.push_back(h);
                break;
            }
        return true;
    });
    out.insert(out.end(), found.rbegin(), found.rend());
}

// Drawn last is hit first: the world in reverse draw order.
void HitWorld(Engine& engine, const std::vector<WorldEntry>& world, Vec2 p, std::vector<HitInfo>& out) {
    const Camera* cam = Camera::Main(engine);
    if (!cam) return;
    const Vec3 w = cam->CanvasToWorld(p);
    for (auto it = world.rbegin(); it != world.rend(); ++it)
        for (auto* c : it->object->GetComponents<Collider2D>()) {
            if (!c->enabled() || !c->OverlapPoint({w.x, w.y})) continue;
            HitInfo h;
            h.object = it->object;
            h.handler = EventSystem::HandlerFor(h.object, false);
            h.world = true;
            const Bounds2D b = c->Bounds();
            h.rect = cam->WorldToCanvasRect(b.Centre(), b.Size());
            h.sortingOrder = it->sortingOrder;
            out.push_back(h);
            break;
        }
}

}  // namespace

std::vector<HitInfo> EventSystem::HitTestAll(Vec2 p) const {
    std::vector<HitInfo> out;
    if (auto* gui = _engine.TryGet<Gui>()) {
        const auto& buttons = gui->Buttons();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (it->rect.Contains(p)) {
                HitInfo h;
                h.gui = true;
                h.guiOperation = it->operation;
                h.rect = it->rect;
                out.push_back(h);
            }
    }
    const SceneOrder order = SceneDrawOrder(_engine);
    auto& ui = _engine.Get<UiSystem>();
    for (auto it = order.canvases.rbegin(); it != order.canvases.rend(); ++it) HitCanvas(ui, **it, p, out);
    HitWorld(_engine, order.world, p, out);
    return out;
}

std::optional<HitInfo> EventSystem::HitTest(Vec2 p) const {
    auto all = HitTestAll(p);
    if (all.empty()) return std::nullopt;
    return all.front();
}

bool EventSystem::IsPointerOverUI() const {
    auto top = HitTest(_engine.input().mousePosition());
    return top && !top->world;
}

// ---------------------------------------------------------------- handlers

namespace {
bool TakesDrag(const Component& c) {
    if (auto* f = dynamic_cast<const IDragFilter*>(&c)) return f->HandlesDrag();
    return true;
}
}  // namespace

GameObject* EventSystem::HandlerFor(GameObject* obj, bool forDrag) {
    for (GameObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && c->HandlesPointer() && (!forDrag || TakesDrag(*c))) return o;
    return nullptr;
}

bool EventSystem::AcceptsPointer(const GameObject& handler) {
    if (!handler.activeInHierarchy()) return false;
    if (!EffectiveGroup(handler).interactable) return false;
    for (auto* s : handler.GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && !s->interactable) return false;
    return true;
}

GameObject* EventSystem::HandlerAt(Vec2 pos) const {
    auto top = HitTest(pos);
    return top && !top->gui ? top->handler : nullptr;
}

void EventSystem::Send(const Ref<GameObject>& target, Kind kind) {
    if (!target) return;
    const auto comps = target->components();  // a handler may add or remove components
    for (auto& c : comps) {
        if (!target) return;
        if (!c->isActiveAndEnabled() || !c->HandlesPointer()) continue;
        const bool drag = kind == Kind::BeginDrag || kind == Kind::Drag || kind == Kind::EndDrag;
        if (drag && !TakesDrag(*c)) continue;
        try {
            switch (kind) {
                case Kind::Down: c->OnPointerDown(_data); break;
                case Kind::Up: c->OnPointerUp(_data); break;
                case Kind::Click: c->OnPointerClick(_data); break;
                case Kind::BeginDrag: c->OnBeginDrag(_data); break;
                case Kind::Drag: c->OnDrag(_data); break;
                case Kind::EndDrag: c->OnEndDrag(_data); break;
                case Kind::Enter: c->OnPointerEnter(_data); break;
                case Kind::Exit: c->OnPointerExit(_data); break;
            }
        } catch (const std::exception& e) {
            const Component& comp = *c;  // typeid of a plain reference: no side effect to warn about
            Log::Errorf("pointer handler {} on \"{}\" failed: {}", TypeName(typeid(comp)), target->Path(), e.what());
        }
    }
}

void EventSystem::SetHover(GameObject* now) {
    if (_hover.get() == now) return;
    const Ref<GameObject> old = _hover;
    _hover = now;
    Send(old, Kind::Exit);
    Send(_hover, Kind::Enter);
}

// ---------------------------------------------------------------- press / hold / release

void EventSystem::OnInput() {
    auto& in = _engine.input();
    const bool down = in.GetMouseButtonDown(), held = in.GetMouseButton(), up = in.GetMouseButtonUp();
    if (!down && !held && !up) return;
    _data.position = in.mousePosition();
    _data.delta = in.pointerDelta();
    if (const Camera* cam = Camera::Main(_engine)) {
        const Vec3 w = cam->CanvasToWorld(_data.position);
        _data.worldPosition = {w.x, w.y};
    }
    if (down)
        Press(_data.position);
    else if (up)
        Release(_data.position);
    else if (_pressActive)
        Hold(_data.position);
}

void EventSystem::Press(Vec2 pos) {
    if (_pressActive) Cancel();
    const PointerEventData keep = _data;
    _data = {};
    _data.position = _data.pressPosition = pos;
    _data.worldPosition = keep.worldPosition;
    _pressActive = true;
    const auto hits = HitTestAll(pos);
    if (hits.empty() || hits.front().gui) return;  // a Gui button takes it (or nothing is there)
    const HitInfo& top = hits.front();
    _data.pointerCurrent = top.object;
    if (top.handler && AcceptsPointer(*top.handler)) {
        _data.pointerPress = top.handler;
        _data.eligibleForClick = true;
    }
    if (GameObject* d = HandlerFor(top.object, true); d && AcceptsPointer(*d)) _data.pointerDrag = d;
    if (_data.pointerPress) {
        const Ref<GameObject> press = _data.pointerPress;
        SetHover(press.get());
        Send(press, Kind::Down);
    }
}

void EventSystem::Hold(Vec2 pos) {
    const bool moved = _data.delta.x != 0 || _data.delta.y != 0;
    const Ref<GameObject> press = _data.pointerPress, drag = _data.pointerDrag;
    if (!_data.dragging && drag && (pos - _data.pressPosition).Length() >= dragThreshold && AcceptsPointer(*drag)) {
        _data.dragging = true;
        Send(drag, Kind::BeginDrag);
        if (press && press != drag) {
            // The drag belongs to something else now (a scroll view above a button): no click.
            _data.eligibleForClick = false;
            Send(press, Kind::Up);
            SetHover(nullptr);
            _data.pointerPress = nullptr;
        }
        Send(drag, Kind::Drag);
    } else if (_data.dragging && moved) {
        Send(drag, Kind::Drag);
    }
    if (moved && _data.pointerPress) {
        GameObject* over = HandlerAt(pos);
        SetHover(over == _data.pointerPress.get() ? over : nullptr);
    }
}

void EventSystem::Release(Vec2 pos) {
    if (!_pressActive) return;
    const Ref<GameObject> press = _data.pointerPress, drag = _data.pointerDrag;
    if (_data.dragging && drag && (_data.delta.x != 0 || _data.delta.y != 0)) Send(drag, Kind::Drag);
    GameObject* over = HandlerAt(pos);
    if (press) {
        Send(press, Kind::Up);
        if (_data.eligibleForClick && press && over == press.get() && AcceptsPointer(*press)) Send(press, Kind::Click);
    }
    if (_data.dragging && drag) Send(drag, Kind::EndDrag);
    SetHover(nullptr);
    _pressActive = false;
    _data.pointerPress = _data.pointerDrag = nullptr;
    _data.dragging = _data.eligibleForClick = false;
}

void EventSystem::Cancel() {
    const Ref<GameObject> press = _data.pointerPress, drag = _data.pointerDrag;
    _data.eligibleForClick = false;
    Send(press, Kind::Up);
    if (_data.dragging) Send(drag, Kind::EndDrag);
    SetHover(nullptr);
    _pressActive = false;
    _data.pointerPress = _data.pointerDrag = nullptr;
    _data.dragging = false;
}

void EventSystem::OnSceneUnloaded() {
    // The old scene's objects are gone; start clean without calling into them.
    _data = {};
    _hover = nullptr;
    _pressActive = false;
}

}  // namespace engine
