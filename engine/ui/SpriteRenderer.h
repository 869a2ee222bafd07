#pragma once
// SpriteRenderer: a world-space picture (picture, color, sortingOrder, size in world units, flipX); WorldSize(), CanvasRect().
#include "engine/core/Object.h"

#include <string>

namespace engine {

class Camera;

// Drawn under every canvas, in ascending sortingOrder then hierarchy order, centred on its
// object's position, scaled by its lossy scale and turned by its rotation.
class SpriteRenderer : public Component {
public:
    std::string picture;  // a PictureRegistry name; empty: a solid rectangle of `color`
    Color color = Color::White();
    int sortingOrder = 0;
    Vec2 size{1, 1};      // world units before scaling
    bool flipX = false;

    // Size in world units with the object's scale applied.
    Vec2 WorldSize() const;
    Rect CanvasRect(const Camera& camera) const;
};

}  // namespace engine
