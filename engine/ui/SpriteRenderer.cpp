/*
 * Sizes a sprite from its lossy scale, dropping the sign so mirrored objects stay positive, and
 * lets the camera map it to the canvas.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/ui/Camera.h"

#include <cmath>

namespace engine {

Vec2 SpriteRenderer::WorldSize() const {
    const Vec3 s = gameObject().lossyScale();
    return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

Rect SpriteRenderer::CanvasRect(const Camera& camera) const {
    const Vec3 p = gameObject().position();
    return camera.WorldToCanvasRect({p.x, p.y}, WorldSize());
}

}  // namespace engine
