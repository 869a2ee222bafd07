#pragma once
// What hosts draw with. The engine walks the scene (world sprites through the camera,
// then the UI canvas, then SDK overlays) and issues these calls in back-to-front order;
// a host backend (SDL window, software screenshot, a browser some day) turns them into
// pixels. All coordinates are canvas pixels of the 1080 x 1920 reference canvas, origin
// top-left; the backend scales and letter-boxes to its output.
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One styled run of text laid out by the engine at a given position.
struct TextRun {
    std::string utf8;
    Vec2 origin;        // top-left of the run's line box
    float size = 40;    // font size in canvas pixels
    Color color = Color::Black();
    bool bold = false;
    bool italic = false;
    std::string language = "en";  // picks font, script and direction
};

// Measures text the way the backend will draw it (fonts, shaping).
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width in canvas pixels of `utf8` drawn at `size`.
    virtual float Width(const std::string& utf8, float size, bool bold, bool italic, const std::string& language) = 0;
    // Distance between baselines of two lines at `size`.
    virtual float LineHeight(float size, const std::string& language) = 0;
};

// Fallback when no fonts are loaded: a fixed share of the size per character.
class ApproxTextMeasurer : public ITextMeasurer {
public:
    float Width(const std::string& utf8, float size, bool bold, bool, const std::string&) override;
    float LineHeight(float size, const std::string&) override { return size * 1.2f; }
};

// A picture the game paints itself, once, into an RGBA buffer (row-major, 0xAARRGGBB).
struct PictureSource {
    int width = 0, height = 0;
    std::function<void(std::vector<uint32_t>& pixels, int width, int height)> paint;
};

// Pictures by name: "emoji:<utf8>" names a glyph of the colour emoji font; every other
// name must be registered with a painter.
class PictureRegistry {
public:
    void Register(const std::string& name, PictureSource source);
    const PictureSource* Find(const std::string& name) const;
    static bool IsEmoji(const std::string& name) { return name.rfind("emoji:", 0) == 0; }
    // Native size of a picture (emoji: 128 x 128).
    Vec2 NativeSize(const std::string& name) const;
    uint64_t generation() const { return _generation; }

private:
    std::map<std::string, PictureSource> _pictures;
    uint64_t _generation = 0;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct PictureDraw {
    std::string picture;
    Rect dst;
    Color tint = Color::White();
    float rotation = 0;  // degrees, clockwise on screen, about the centre
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    bool flipX = false;        // mirrored left to right (before rotation)
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Begin(Color clear) = 0;
    virtual void FillRect(const Rect& r, Color c, float cornerRadius = 0) = 0;
    virtual void FillEllipse(const Rect& r, Color c) = 0;
    virtual void DrawPicture(const PictureDraw& d) = 0;
    virtual void DrawText(const TextRun& run) = 0;
    // A polyline of constant width (trails).
    virtual void DrawPolyline(const std::vector<Vec2>& points, float width, Color c) = 0;
    // Clips later calls to r (intersected with the current clip) until PopClip.
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
    virtual void End() = 0;
    virtual ITextMeasurer& measurer() = 0;
};

}  // namespace engine
