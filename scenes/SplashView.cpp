/*
 * Paints the start-up pictures in code, pixel by pixel, and builds the splash canvas from them.
 * The painters are handed to the UI system's picture store under string keys, and the images refer
 * to those same keys, so registration comes first in the build. Sky and spinner hang directly on
 * the canvas, while portals, hand and title words sit under one "Logo" object whose group alpha
 * fades them together. The words are looked up while the view is built, so the active language has
 * to be set before that.
 */
#include "scenes/SplashView.h"

#include "bootstrap/LoadIcon.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/UiSystem.h"
#include "texts/Localizator.h"

#include <algorithm>
#include <cmath>

namespace scenes {
namespace {

// Packs the colour as 0xAARRGGBB. Each channel is clamped to 0..1 first, so painters may add glow
// past 1 without spilling into the neighbouring byte; adding 0.5 rounds to nearest, e.g. 0.5 gives
// 128.
uint32_t Pack(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Deep violet at the top to midnight blue at the bottom, with a soft glow in the middle.
// The glow is a round Gaussian, a product of a row and a column factor: one exp per row
// and column instead of per pixel, as this is painted for the very first frame.
void PaintSky(std::vector<uint32_t>& px, int w, int h) {
    std::vector<float> across(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const float dx = (x - w * 0.5f) / w;
        across[static_cast<size_t>(x)] = std::exp(-dx * dx * 9.0f);
    }
    for (int y = 0; y < h; ++y) {
        // Runs from exactly 0 in the top row to exactly 1 in the bottom row, which needs a height
        // of at least 2.
        const float t = static_cast<float>(y) / (h - 1);
        const float dy = (y - h * 0.45f) / h;
        const float down = std::exp(-dy * dy * 9.0f) * 0.25f;
        for (int x = 0; x < w; ++x) {
            const float glow = across[static_cast<size_t>(x)] * down;
            px[y * w + x] = Pack(0.16f + 0.05f * t + glow, 0.09f + 0.06f * t + glow * 0.6f, 0.33f + 0.1f * t + glow, 1);
        }
    }
}

// A glowing ring with a swirl inside: the portal.
void PaintPortal(std::vector<uint32_t>& px, int w, int h, float r0, float g0, float b0) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float nx = (x + 0.5f) / w * 2 - 1, ny = (y + 0.5f) / h * 2 - 1;
            float d = std::sqrt(nx * nx + ny * ny);
            float a = std::atan2(ny, nx);
            // Bell curve around radius 0.82: full strength there, about 0.45 at radius 0.9.
            float ring = std::exp(-std::pow((d - 0.82f) / 0.09f, 2));
            // Three arms, wound by the distance term. The angle's factor must stay a whole number,
            // or a seam shows where atan2 jumps from pi to -pi.
            float swirl = d < 0.8f ? 0.55f + 0.45f * std::sin(a * 3 + d * 14) : 0;
            // Falls from 1 at the centre to 0 at radius 0.8, so the swirl fades out before it
            // meets the ring.
            float inner = d < 0.8f ? (1 - d / 0.8f) : 0;
            // The disc keeps at least 0.85 opacity, and everything from radius 1 outwards is cut
            // to fully transparent, leaving the corners empty.
            float alpha = std::clamp(std::max(ring, d < 0.8f ? 0.85f : 0.0f) * (d < 1 ? 1.0f : 0.0f), 0.0f, 1.0f);
            float r = r0 * (0.35f + 0.4f * swirl * inner) + ring;
            float g = g0 * (0.35f + 0.4f * swirl * inner) + ring * 0.9f;
            float b = b0 * (0.35f + 0.4f * swirl * inner) + ring;
            px[y * w + x] = Pack(r, g, b, alpha);
        }
}

// Three quarters of a ring: it reads as "loading" while it turns.
void PaintSpinner(std::vector<uint32_t>& px, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float nx = (x + 0.5f) / w * 2 - 1, ny = (y + 0.5f) / h * 2 - 1;
            float d = std::sqrt(nx * nx + ny * ny);
            float a = std::atan2(ny, nx);  // -pi..pi
            // Maps the angle to 0..1 of a turn; the last quarter stays empty. Opacity climbs along
            // the arc from 0.35 to 1, e.g. about 0.78 at along = 0.5.
            float along = (a + 3.14159265f) / 6.2831853f;
            bool on = d > 0.72f && d < 0.95f && along < 0.75f;
            px[y * w + x] = on ? Pack(1, 0.84f, 0.3f, 0.35f + 0.65f * along / 0.75f) : 0;
        }
}

engine::Image& AddImage(engine::Engine& e, engine::GameObject& parent, const char* name, const std::string& picture,
                        engine::Rect r) {
    auto& obj = e.CreateObject(name, &parent);
    engine::EnsureRectTransform(obj).SetRect(r.x, r.y, r.w, r.h);
    auto& img = obj.AddComponent<engine::Image>();
    img.picture = picture;
    img.raycastTarget = false;
    return img;
}

// The text is fixed at creation, so a later language change does not reach it. The box is 960 wide
// from x = 60, centred on the 1080 layout, and 1.4 times the font size high: 182 for size 130.
engine::Text& AddWord(engine::GameObject& parent, const char* name, const std::string& key, float y, float size,
                      engine::Color color) {
    return engine::AddLabel(parent, name, "<b>" + game::Localizator::GetTextValue(key) + "</b>", size, color,
                            engine::Rect{60, y, 960, size * 1.4f});
}

}  // namespace

void RegisterSplashPictures(engine::Engine& engine) {
    auto& pics = engine.Get<engine::UiSystem>().pictures();
    // The sky key stands for the whole set, so repeated calls register nothing twice. It must stay
    // the first one registered here and be used by no one else.
    if (pics.Find("splash/sky")) return;
    pics.Register("splash/sky", {270, 480, PaintSky});
    pics.Register("portal/blue", {256, 256, [](auto& px, int w, int h) { PaintPortal(px, w, h, 0.25f, 0.6f, 1.0f); }});
    pics.Register("portal/red", {256, 256, [](auto& px, int w, int h) { PaintPortal(px, w, h, 1.0f, 0.3f, 0.35f); }});
    pics.Register("splash/spinner", {128, 128, PaintSpinner});
}

// Returns the canvas, in which BuildSplash looks up the child "Logo" and its CanvasGroup by name
// and type; renaming that object would leave the splash without its logo.
engine::GameObject& BuildSplashView(engine::Engine& e) {
    RegisterSplashPictures(e);
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& sky = AddImage(e, canvas, "Background", "splash/sky", {0, 0, 1080, 1920});
    engine::EnsureRectTransform(sky.gameObject()).Stretch();

    auto& logo = e.CreateObject("Logo", &canvas);
    engine::EnsureRectTransform(logo).Stretch();
    auto& group = logo.AddComponent<engine::CanvasGroup>();
    AddImage(e, logo, "PortalUp", "portal/blue", {290, 300, 500, 500});
    AddImage(e, logo, "Hand", "emoji:\xF0\x9F\x96\x90", {440, 440, 200, 200});  // raised hand
    AddWord(logo, "Logo1", "logo1", 880, 130, engine::Color::Rgb(0xffd54a));
    AddWord(logo, "Logo2", "logo2", 1060, 80, engine::Color::Rgb(0xe9ddff));
    AddWord(logo, "Logo3", "logo3", 1190, 130, engine::Color::Rgb(0x7dd3fc));
    AddImage(e, logo, "PortalDown", "portal/red", {390, 1420, 300, 300});

    // Child of the canvas rather than of the logo, so the group's zero alpha does not hide it.
    auto& spin = AddImage(e, canvas, "LoadIcon", "splash/spinner", {490, 1760, 100, 100});
    spin.gameObject().AddComponent<game::LoadIcon>();
    // Hidden until the splash starts its fade, so the first frame shows no full-size logo.
    group.alpha = 0;
    return canvas;
}

}  // namespace scenes
