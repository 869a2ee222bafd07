#pragma once
// The side bar's swipe detector: a horizontal swipe of at least closeDist pixels, after the
// tutorial is done, raises Event with its direction in RightDrag; then it rests half a second.
// It measures the finger that drags the bar, whatever other fingers are down.
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

#include <functional>

namespace game {

class DragDetector : public engine::Component {
public:
    std::function<void()> Event;  // bound to OnClick_LeftBar(true) in the scene
    const float closeDist = 130;
    // Direction of the last accepted swipe (true: rightwards), shared by every detector.
    static inline bool RightDrag = false;
    float posX = 0;  // where the swipe began
    bool delay = false;

    static constexpr double kDelaySeconds = 0.5;

    // The bar's drag start and end, given that drag's pointer.
    void MouseDragBegin(const engine::PointerEventData& pointer);
    void MouseDragEnd(const engine::PointerEventData& pointer);
};

}  // namespace game
