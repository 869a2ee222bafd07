#pragma once
// Camera: orthographic world view (orthographicSize, backgroundColor); Main(), WorldToCanvas()/CanvasToWorld(), PixelsPerUnit().
//
// The world has y up, in world units; the canvas has y down, in pixels. The camera's object
// position is the world point at the canvas centre, and the view is 2 x orthographicSize
// units high (1920 px), its width following the 1080 x 1920 aspect.
#include "engine/core/Object.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();

    // The active, enabled camera tagged "MainCamera", else the first active, enabled one in
    // hierarchy order.
    static Camera* Main(Engine& engine);

    float PixelsPerUnit() const;
    Vec2 WorldToCanvas(Vec3 world) const;
    Vec3 CanvasToWorld(Vec2 canvas) const;
    // Canvas rect of a world-space box given by its centre and size.
    Rect WorldToCanvasRect(Vec2 centre, Vec2 size) const;
};

}  // namespace engine
