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

// Gathers this canvas's hits in draw order, then appends them to `out` reversed, so hits already
// in `out` stay above them and the last one drawn comes first.
void HitCanvas(UiSystem& ui, Canvas& canvas, Vec2 p, std::vector<HitInfo>& out) {
    std::vector<HitInfo> found;  // bottom first
    WalkUi(ui, canvas.gameObject(), [&](const UiNode& n) {
        if (n.clip && !n.clip->Contains(p)) return false;
        if (!n.group.blocksRaycasts) return false;
        const Rect r = n.layout.World();
        // A miss still returns true, because children may reach outside their parent's rect; only
        // the clip and the group test return false.
        if (!r.Contains(p)) return true;
        for (auto& c : n.obj.components())
            if ((ui.KindOf(*c) & kUiGraphic) && c->enabled() && static_cast<const Graphic&>(*c).raycastTarget) {
                HitInfo h;
                h.object = &n.obj;
                h.handler = EventSystem::HandlerFor(&n.obj, false);
                h.rect = r;
                h.sortingOrder = canvas.sortingOrder;
                found.push_back(h);
                // One hit per object is enough, however many raycast graphics it carries.
                break;
            }
        return true;
    });
    out.insert(out.end(), found.rbegin(), found.rend());
}

// Drawn last is hit first: the world in reverse draw order.
void HitWorld(Engine& engine, const std::vector<WorldEntry>& world, Vec2 p, std::vector<HitInfo>& out) {
    // Without a main camera the pointer has no world position, so nothing in the world can be hit.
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
            // The rect comes from the collider's bounds, so it can cover more than the shape
            // OverlapPoint tested.
            h.rect = cam->WorldToCanvasRect(b.Centre(), b.Size());
            h.sortingOrder = it->sortingOrder;
            out.push_back(h);
            break;
        }
}

}  // namespace

// Joins the three layers from top to bottom: Gui buttons, canvases, world. HitTest and Press take
// the front entry as the winner, so the order of these steps decides who gets a press. The object
// pointers in the result are plain ones and must not be kept across frames.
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

// A Gui hit counts as UI because it leaves `world` false.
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

// Climbs from `obj` and stops at the first object with one suitable active component.
// Interactability is not considered here: a non-interactable button is still returned, and Press
// then refuses it instead of trying the objects above it.
GameObject* EventSystem::HandlerFor(GameObject* obj, bool forDrag) {
    for (GameObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && c->HandlesPointer() && (!forDrag || TakesDrag(*c))) return o;
    return nullptr;
}

bool EventSystem::AcceptsPointer(const GameObject& handler) {
    if (!handler.activeInHierarchy()) return false;
    if (!EffectiveGroup(handler).interactable) return false;
    // Only active, enabled Selectables can veto; a disabled one has no say.
    for (auto* s : handler.GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && !s->interactable) return false;
    return true;
}

// Null for a Gui button as well as for empty space, so a button lying over the press target counts
// as having left it.
GameObject* EventSystem::HandlerAt(Vec2 pos) const {
    auto top = HitTest(pos);
    return top && !top->gui ? top->handler : nullptr;
}

// Delivers one event to every suitable component of the target, in component order. Each component
// is checked just before its turn, so one that an earlier handler disabled is skipped. A
// std::exception from one handler is logged and the rest still get the event.
void EventSystem::Send(const Ref<GameObject>& target, Kind kind, PointerEventData& data) {
    if (!target) return;
    const auto comps = target->components();  // a handler may add or remove components
    for (auto& c : comps) {
        // Checked again for each component, as the previous handler may have destroyed the target.
        if (!target) return;
        if (!c->isActiveAndEnabled() || !c->HandlesPointer()) continue;
        const bool drag = kind == Kind::BeginDrag || kind == Kind::Drag || kind == Kind::EndDrag;
        if (drag && !TakesDrag(*c)) continue;
        try {
            switch (kind) {
                case Kind::Down: c->OnPointerDown(data); break;
                case Kind::Up: c->OnPointerUp(data); break;
                case Kind::Click: c->OnPointerClick(data); break;
                case Kind::BeginDrag: c->OnBeginDrag(data); break;
                case Kind::Drag: c->OnDrag(data); break;
                case Kind::EndDrag: c->OnEndDrag(data); break;
                case Kind::Enter: c->OnPointerEnter(data); break;
                case Kind::Exit: c->OnPointerExit(data); break;
            }
        } catch (const std::exception& e) {
            const Component& comp = *c;  // typeid of a plain reference: no side effect to warn about
            Log::Errorf("pointer handler {} on \"{}\" failed: {}", TypeName(typeid(comp)), target->Path(), e.what());
        }
    }
}

// Does nothing when the target is unchanged, so callers may call it on every move. The new hover
// is stored before any event goes out, and the old target hears Exit before the new one hears
// Enter.
void EventSystem::SetHover(PointerState& s, GameObject* now) {
    if (s.hover.get() == now) return;
    const Ref<GameObject> old = s.hover;
    s.hover = now;
    Send(old, Kind::Exit, s.data);
    Send(s.hover, Kind::Enter, s.data);
}

// ---------------------------------------------------------------- press / hold / release

const PointerEventData& EventSystem::pointer() const {
    static const PointerEventData none;
    const PointerEventData* d = pointer(_engine.input().primaryPointer());
    return d ? *d : none;
}

const PointerEventData* EventSystem::pointer(int id) const {
    // Uses find, not operator[], so asking about an unknown id does not create a state for it.
    auto it = _pointers.find(id);
    return it != _pointers.end() ? &it->second.data : nullptr;
}

// Brings each pointer's data up to date before dispatching, so handlers see this frame's position
// and delta. A touch does one thing per frame: press, release or hold.
void EventSystem::OnInput() {
    auto& in = _engine.input();
    const Camera* cam = Camera::Main(_engine);
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        PointerState& s = _pointers[t.fingerId];
        s.data.pointerId = t.fingerId;
        s.data.position = t.position;
        s.data.delta = t.deltaPosition;
        // With no main camera, worldPosition keeps its previous value.
        if (cam) {
            const Vec3 w = cam->CanvasToWorld(t.position);
            s.data.worldPosition = {w.x, w.y};
        }
        if (t.phase == TouchPhase::Began)
            Press(s, t.position);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(s, t.position);
        else if (s.pressActive)
            Hold(s, t.position);
    }
}

// Input lifts a finger before it is pressed again, so a press never finds one still active.
void EventSystem::Press(PointerState& s, Vec2 pos) {
    const PointerEventData keep = s.data;
    // Clears the targets and flags of the previous press. The id and world position are put back
    // from `keep`, while delta stays zero for the press itself.
    s.data = {};
    s.data.pointerId = keep.pointerId;
    s.data.position = s.data.pressPosition = pos;
    s.data.worldPosition = keep.worldPosition;
    s.pressActive = true;
    const auto hits = HitTestAll(pos);
    if (hits.empty() || hits.front().gui) return;  // a Gui button takes it (or nothing is there)
    const HitInfo& top = hits.front();
    s.data.pointerCurrent = top.object;
    // A handler that refuses the press leaves pointerPress empty; the search does not go on to its
    // parents.
    if (top.handler && AcceptsPointer(*top.handler)) {
        s.data.pointerPress = top.handler;
        s.data.eligibleForClick = true;
    }
    // Looked up separately from the hit object, so the drag target may differ from the press
    // target, such as a scroll view around a button. It may also exist when there is no press
    // target.
    if (GameObject* d = HandlerFor(top.object, true); d && AcceptsPointer(*d)) s.data.pointerDrag = d;
    if (s.data.pointerPress) {
        // Held in a local because handlers receive s.data by reference and could change
        // pointerPress. Enter goes out before Down.
        const Ref<GameObject> press = s.data.pointerPress;
        SetHover(s, press.get());
        Send(press, Kind::Down, s.data);
    }
}

void EventSystem::Hold(PointerState& s, Vec2 pos) {
    PointerEventData& d = s.data;
    const bool moved = d.delta.x != 0 || d.delta.y != 0;
    // Copies, so the targets compared and notified below stay the same even if a handler changes
    // the event data.
    const Ref<GameObject> press = d.pointerPress, drag = d.pointerDrag;
    // The distance is measured from the press, not the last frame. With a threshold of 10, a press
    // at (100, 100) held at (106, 108) is exactly 10 away and starts the drag.
    if (!d.dragging && drag && (pos - d.pressPosition).Length() >= dragThreshold && AcceptsPointer(*drag)) {
        d.dragging = true;
        Send(drag, Kind::BeginDrag, d);
        if (press && press != drag) {
            // The drag belongs to something else now (a scroll view above a button): no click.
            d.eligibleForClick = false;
            Send(press, Kind::Up, d);
            // Must happen here: once pointerPress is cleared, the hover update at the end of this
            // method no longer runs and the target would stay hovered.
            SetHover(s, nullptr);
            d.pointerPress = nullptr;
        }
        Send(drag, Kind::Drag, d);
    } else if (d.dragging && moved) {
        Send(drag, Kind::Drag, d);
    }
    if (moved && d.pointerPress) {
        GameObject* over = HandlerAt(pos);
        // Only the press target can be hovered; being over any other object counts as being over
        // nothing.
        SetHover(s, over == d.pointerPress.get() ? over : nullptr);
    }
}

void EventSystem::Release(PointerState& s, Vec2 pos) {
    // A pointer whose state was reset by a scene unload while held has no active press, so its
    // release sends nothing.
    if (!s.pressActive) return;
    PointerEventData& d = s.data;
    const Ref<GameObject> press = d.pointerPress, drag = d.pointerDrag;
    // Delivers the last frame's movement before the release events, so the drag ends at the final
    // position.
    if (d.dragging && drag && (d.delta.x != 0 || d.delta.y != 0)) Send(drag, Kind::Drag, d);
    // Tested before Up is sent, so a handler that moves or hides objects cannot change where the
    // release landed. The result is only compared, never dereferenced.
    GameObject* over = HandlerAt(pos);
    if (press) {
        Send(press, Kind::Up, d);
        // Every condition is read after Up, whose handler may destroy the target, disable it or
        // clear eligibleForClick. A drag on the press target itself does not clear that flag, so
        // releasing over it still clicks.
        if (d.eligibleForClick && press && over == press.get() && AcceptsPointer(*press)) Send(press, Kind::Click, d);
    }
    if (d.dragging && drag) Send(drag, Kind::EndDrag, d);
    // The targets and flags are cleared only after this Exit, so each release handler can still
    // read them from the event data.
    SetHover(s, nullptr);
    s.pressActive = false;
    d.pointerPress = d.pointerDrag = nullptr;
    d.dragging = d.eligibleForClick = false;
}

void EventSystem::OnSceneUnloaded() {
    // The old scene's objects are gone; start clean without calling into them.
    for (auto& [id, s] : _pointers) {
        // The hover is dropped without an Exit. A finger still down gets no hold or release events
        // until its next Began.
        s = PointerState{};
        s.data.pointerId = id;
    }
}

}  // namespace engine
