/*
 * Records where an object has been and hands those points out for drawing. LateUpdate drops
 * expired points, then extends the trail from CurrentPosition; CanvasPoints and CanvasWidth
 * convert the result, using the camera for world trails alone. Points stay ordered oldest to
 * newest because new ones go on the back.
 */
#include "engine/ui/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Vec2 TrailRenderer::CurrentPosition() const {
    if (space == Space::World) {
        const Vec3 p = gameObject().position();
        return {p.x, p.y};
    }
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        const Rect r = rt->WorldRect();
        // With x = 100, w = 50 and pivot.x = 0.5 this gives 125.
        return {r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
    }
    const Vec3 p = gameObject().position();
    return {p.x, p.y};
}

void TrailRenderer::LateUpdate() {
    const double now = GetEngine().clock().time();
    // Expiry comes before the emitting check, so a trail still fades out after emission stops.
    std::erase_if(_points, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting) return;
    const Vec2 pos = CurrentPosition();
    if (!_points.empty() && (pos - _points.back().position).Length() < minVertexDistance) {
        _points.back().born = now;  // resting still keeps the head alive
        return;
    }
    _points.push_back({pos, now});
}

std::vector<Vec2> TrailRenderer::CanvasPoints(const Camera* camera) const {
    std::vector<Vec2> out;
    out.reserve(_points.size());
    if (space == Space::World) {
        if (!camera) return out;
        for (auto& p : _points) out.push_back(camera->WorldToCanvas({p.position.x, p.position.y, 0}));
    } else {
        for (auto& p : _points) out.push_back(p.position);
    }
    return out;
}

float TrailRenderer::CanvasWidth(const Camera* camera) const {
    if (space == Space::World) return camera ? width * camera->PixelsPerUnit() : 0;
    return width;
}

}  // namespace engine
