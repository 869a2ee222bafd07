#pragma once
// Graphic (colour, raycastTarget, Draw) and Image (picture or solid/rounded rect, Simple/Filled gauges, preserveAspect, SetNativeSize); DrawContext, Tint().
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

class UiSystem;

inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// What a graphic draws with: the renderer, the UI services, where it lies, and the colour
// the walk multiplies in (CanvasGroup alpha, a Button's pressed or disabled tint).
struct DrawContext {
    IRenderer& renderer;
    UiSystem& ui;
    UiLayout layout;
    Color tint = Color::White();
};

// Something drawn in a canvas and, with raycastTarget, hit by the pointer. Game code may
// derive its own graphics (bars, portals) and draw them in Draw.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Draws at ctx.layout; called by the render walk in hierarchy order.
    virtual void Draw(DrawContext& ctx) const = 0;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::string picture;  // a PictureRegistry name; empty: a solid rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;   // 0: fills from the left / bottom; 1: from the right / top
    bool preserveAspect = false;
    float cornerRadius = 0;  // solid rectangles only, in canvas pixels before scaling

    // Sizes the rect to the picture's native size (PictureRegistry::NativeSize).
    void SetNativeSize();
    void Draw(DrawContext& ctx) const override;
};

}  // namespace engine
