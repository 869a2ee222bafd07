#pragma once
// EventSystem: pointer dispatch (down/up/click/drag/enter/exit) to the top-most hit, HitTestAll()/HitTest(), IsPointerOverUI(); PointerEventData, HitInfo, IDragFilter.
//
// Each frame, in the engine's input phase, it reads engine.input()'s touches and, for each
// pointer on its own (in id order):
//   press    hit-tests top-most first, in reverse SceneDrawOrder (Gui buttons, then canvases,
//            later siblings and children above earlier ones, then world colliders through the
//            main camera) and sends OnPointerDown to the nearest object at or above the hit
//            that has a pointer handler (the press target);
//   hold     once the pointer is dragThreshold pixels from the press, OnBeginDrag to the
//            nearest drag handler above the hit (and OnDrag every moved frame after); if
//            that is not the press target, the press target gets OnPointerUp and no click;
//   release  OnPointerUp to the press target, OnPointerClick if released over it, then
//            OnEndDrag to the drag target.
// Every pointer has its own press target, drag, click and hover: another finger's press or
// release never ends or cancels this one's (two fingers on one object each send their own
// down and up). The event data carries the pointer's id.
// The press target hears OnPointerEnter on the press and each time the pointer comes back
// over it, and OnPointerExit when the pointer leaves it or is released (a Button's pressed
// tint follows these).
// Only Graphics with raycastTarget under CanvasGroups that block raycasts are hit; a
// raycast graphic without a handler above it swallows the press. Handlers that are not
// interactable (a Selectable's own flag, or a CanvasGroup above) get nothing. Gui buttons
// follow the mouse view (the primary pointer) only; another finger on one is swallowed.
#include "engine/core/Engine.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PointerEventData {
    int pointerId = 0;   // the finger (Touch::fingerId); 0 for the mouse
    Vec2 position;       // canvas pixels, this frame
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since last frame
    Vec2 worldPosition;  // `position` through the main camera (world units)
    Ref<GameObject> pointerPress;    // the press target (absent once a drag elsewhere took over)
    Ref<GameObject> pointerDrag;     // the drag target, if any
    Ref<GameObject> pointerCurrent;  // what is under the pointer now (before bubbling)
    bool dragging = false;
    bool eligibleForClick = false;
};

// A component that handles the pointer but not every kind of event says so here; one that
// does not implement it takes everything it is sent once HandlesPointer() is true.
class IDragFilter {
public:
    virtual ~IDragFilter() = default;
    virtual bool HandlesDrag() const = 0;
};

struct HitInfo {
    GameObject* object = nullptr;   // the hit graphic's or collider's object (null for a Gui button)
    GameObject* handler = nullptr;  // nearest object at or above it with a pointer handler
    Rect rect;                      // the hit rect in canvas pixels
    int sortingOrder = 0;           // the canvas's (or the world object's WorldSortingOrder)
    bool world = false;
    bool gui = false;
    std::string guiOperation;       // for a Gui button
};

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine) : _engine(engine) {}

    float dragThreshold = 10;  // canvas pixels

    void OnInput() override;
    void OnSceneUnloaded() override;

    // Everything under `canvasPos`, top-most first (the first is what a press would hit).
    std::vector<HitInfo> HitTestAll(Vec2 canvasPos) const;
    std::optional<HitInfo> HitTest(Vec2 canvasPos) const;
    // Whether the primary pointer is over a UI raycast target or a Gui button (not the world).
    bool IsPointerOverUI() const;
    // The primary pointer's data (the one the mouse view follows).
    const PointerEventData& pointer() const;
    // Pointer `id`'s data; null before its first press.
    const PointerEventData* pointer(int id) const;

    // Whether `handler`'s pointer handlers may be sent events now.
    static bool AcceptsPointer(const GameObject& handler);
    // The nearest object at or above `obj` with an active pointer handler (drag ones only if asked).
    static GameObject* HandlerFor(GameObject* obj, bool forDrag);

private:
    enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag, Enter, Exit };
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> hover;
        bool pressActive = false;
    };
    static void Send(const Ref<GameObject>& target, Kind kind, PointerEventData& data);
    void Press(PointerState& s, Vec2 pos);
    void Hold(PointerState& s, Vec2 pos);
    void Release(PointerState& s, Vec2 pos);
    static void SetHover(PointerState& s, GameObject* now);
    GameObject* HandlerAt(Vec2 pos) const;

    Engine& _engine;
    // Entries are reset, never erased, so a state stays put while its handlers run.
    std::map<int, PointerState> _pointers;
};

}  // namespace engine
