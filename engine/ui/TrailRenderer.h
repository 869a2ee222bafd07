#pragma once
// TrailRenderer: points recorded while `emitting`, each living `time` seconds, drawn as a polyline (width, color) in world or canvas space; Points(), CanvasPoints(), Clear().
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Camera;

// Records its object's position after every LateUpdate of the frame it emits in. World
// trails follow the object's world position and are drawn through the main camera, with
// width in world units; canvas trails follow the pivot of the object's RectTransform (or its
// transform position read as canvas pixels) and are drawn in their canvas, width in pixels.
class TrailRenderer : public Component {
public:
    enum class Space { World, Canvas };

    bool emitting = true;
    float time = 0.5f;               // seconds each point lives
    float width = 0.1f;
    Color color = Color::White();
    float minVertexDistance = 0.01f;  // in the trail's own units
    int sortingOrder = 0;             // world trails sort with the sprites
    Space space = Space::World;

    struct Point {
        Vec2 position;
        double born;
    };
    const std::vector<Point>& Points() const { return _points; }
    // The living points in canvas pixels (world trails need the camera).
    std::vector<Vec2> CanvasPoints(const Camera* camera) const;
    // Width in canvas pixels.
    float CanvasWidth(const Camera* camera) const;
    void Clear() { _points.clear(); }

    void LateUpdate() override;
    void OnDisable() override { _points.clear(); }

private:
    Vec2 CurrentPosition() const;
    std::vector<Point> _points;
};

}  // namespace engine
