/*
 * Finds the main camera by walking the active hierarchy, and converts between world units and
 * canvas pixels. The conversions share PixelsPerUnit and the camera's position, so WorldToCanvas
 * and CanvasToWorld undo each other in x and y.
 */
#include "engine/ui/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {
// Cameras sit at the roots of a scene (or near them); canvases hold none, so skip them.
void FindCameras(UiSystem& ui, GameObject& o, Camera*& first, Camera*& tagged) {
    // Once a tagged camera is found, the rest of the walk stops here.
    if (!o.activeSelf() || tagged) return;
    uint32_t all = 0;
    for (auto& c : o.components()) {
        const uint32_t k = ui.KindOf(*c);
        all |= k;
        if (!(k & kUiCamera) || !c->enabled()) continue;
        auto* cam = static_cast<Camera*>(c.get());
        if (o.tag == "MainCamera") {
            tagged = cam;
            return;
        }
        // Only a fallback: the walk goes on, as a tagged camera may come later.
        if (!first) first = cam;
    }
    if (all & kUiCanvas) return;
    for (auto& ch : o.children()) FindCameras(ui, *ch, first, tagged);
}
}  // namespace

Camera* Camera::Main(Engine& engine) {
    auto& ui = engine.Get<UiSystem>();
    Camera *first = nullptr, *tagged = nullptr;
    for (auto* root : engine.Roots()) FindCameras(ui, *root, first, tagged);
    return tagged ? tagged : first;
}

float Camera::PixelsPerUnit() const {
    // A non-positive size would turn the world inside out; fall back to the default view.
    const float size = orthographicSize > 0 && std::isfinite(orthographicSize) ? orthographicSize : 5.0f;
    // Size 5 shows 10 units over 1920 pixels, so 192 pixels per unit.
    return static_cast<float>(kCanvasHeight) / (2 * size);
}

Vec2 Camera::WorldToCanvas(Vec3 world) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    // y is subtracted the other way round to flip the axis. With the camera at the origin and size
    // 5, world (1, 1) lands on (732, 768).
    return {(world.x - c.x) * ppu + kCanvasWidth / 2.0f, (c.y - world.y) * ppu + kCanvasHeight / 2.0f};
}

Vec3 Camera::CanvasToWorld(Vec2 canvas) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    return {(canvas.x - kCanvasWidth / 2.0f) / ppu + c.x, (kCanvasHeight / 2.0f - canvas.y) / ppu + c.y, 0};
}

Rect Camera::WorldToCanvasRect(Vec2 centre, Vec2 size) const {
    const Vec2 p = WorldToCanvas({centre.x, centre.y, 0});
    const float ppu = PixelsPerUnit();
    // A negative size still gives a rect with positive width and height.
    const float w = std::abs(size.x) * ppu, h = std::abs(size.y) * ppu;
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace engine
