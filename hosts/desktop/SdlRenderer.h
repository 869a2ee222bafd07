#pragma once
// The engine's renderer on an SDL_Renderer: the 1080 x 1920 canvas scaled and
// letter-boxed to the output, drawn at output resolution. The window uses it on the
// accelerated renderer, screenshots on the software renderer: the same drawing code.
//
// Calls between Begin and End are recorded; End draws them unless they are exactly the
// last frame's (same output size, same pictures), so a static screen costs no drawing
// and the host presents only when frameChanged().
//
// A frame that changes a little (a turning ring, a fading logo) redraws only the region
// its changed calls cover, into a texture that keeps the whole picture, which is then
// copied to the output: software GL pays for every pixel of every layer, so the
// unchanged background is not repainted. Frames that change most of the output draw
// straight to it. Where the window can present part of itself (see PartialPresent),
// the region is redrawn in the back buffer and only it is presented.
#include "engine/render/Renderer.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/PartialPresent.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/TextureAtlas.h"

#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace desktop {

// Where the canvas sits in an output of a given size (letter-boxed, centred).
struct Viewport {
    int outputWidth = engine::kCanvasWidth, outputHeight = engine::kCanvasHeight;
    float scale = 1;
    int x = 0, y = 0, width = engine::kCanvasWidth, height = engine::kCanvasHeight;

    static Viewport Fit(int outputWidth, int outputHeight);
    float X(float canvasX) const { return static_cast<float>(x) + canvasX * scale; }
    float Y(float canvasY) const { return static_cast<float>(y) + canvasY * scale; }
    // Output (or window) pixels to canvas pixels.
    engine::Vec2 ToCanvas(float outX, float outY) const;
    bool Contains(float outX, float outY) const;
};

class SdlRenderer : public engine::IRenderer {
public:
    static constexpr int kMaxHeldFrames = 5;

    // `target` and `fonts` must outlive the renderer; `pictures` may be null (only
    // emoji pictures are drawn then).
    SdlRenderer(SDL_Renderer* target, FontBook& fonts, const engine::PictureRegistry* pictures = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetPictures(const engine::PictureRegistry* pictures) { _pictures = pictures; }
    // Off: pictures and text are drawn as whole entries, transparent margins included (the
    // same pixels, at a higher cost; tests compare the two).
    void SetTrimToInk(bool on) { _trim = on; }

    void Begin(engine::Color clear) override;
    void FillRect(const engine::Rect& r, engine::Color c, float cornerRadius = 0) override;
    void FillEllipse(const engine::Rect& r, engine::Color c) override;
    // Radial360 fills clockwise from twelve o'clock (counter-clockwise with fillFromEnd).
    void DrawPicture(const engine::PictureDraw& d) override;
    void DrawText(const engine::TextRun& run) override;
    void DrawPolyline(const std::vector<engine::Vec2>& points, float width, engine::Color c) override;
    void PushClip(const engine::Rect& r) override;
    void PopClip() override;
    void End() override;
    engine::ITextMeasurer& measurer() override { return _fonts; }
    // Puts what the frames drawn since the last present changed on screen (the window's
    // renderer; in place of SDL_RenderPresent).
    void Present();

    // Whether the last End drew anything (else the output still shows the frame before).
    bool frameChanged() const { return _changed; }
    // Whether the last drawn frame had any call beyond its clear (an empty scene has none).
    bool frameHasContent() const { return !_last.empty(); }
    // The rectangles the last changed frame redrew (the whole output when drawn in full).
    const std::vector<SDL_Rect>& redrawn() const { return _redrawn; }
    // Makes the next End draw even if nothing changed (window exposed, bench).
    void Invalidate() { _dirty = true; }
    const Viewport& viewport() const { return _viewport; }
    size_t cachedTextBytes() const { return _textBytes; }
    size_t cachedTextLines() const { return _text.size(); }

private:
    struct RectCmd { engine::Rect r; engine::Color c; float radius; bool operator==(const RectCmd&) const = default; };
    struct EllipseCmd { engine::Rect r; engine::Color c; bool operator==(const EllipseCmd&) const = default; };
    struct PictureCmd { engine::PictureDraw d; bool operator==(const PictureCmd& o) const; };
    struct TextCmd { engine::TextRun t; bool operator==(const TextCmd& o) const; };
    struct LineCmd { std::vector<engine::Vec2> points; float width; engine::Color c; bool operator==(const LineCmd&) const = default; };
    struct ClipCmd { engine::Rect r; bool operator==(const ClipCmd&) const = default; };
    struct PopCmd { bool operator==(const PopCmd&) const = default; };
    using Command = std::variant<RectCmd, EllipseCmd, PictureCmd, TextCmd, LineCmd, ClipCmd, PopCmd>;

    // Pixels in an atlas page, or in a texture of their own when too big for a page.
    struct Texture {
        SDL_Rect src{};
        std::optional<AtlasSlot> slot;
        TexturePtr own;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque
        // The part (entry pixels) outside which every texel is transparent, with a texel
        // to spare for filtering: drawing only it paints the same pixels, and software GL
        // pays for every pixel a quad covers, transparent or not.
        SDL_Rect ink{};
        explicit operator bool() const { return slot || own; }
    };
    struct TextPieceTex {
        Texture tex;
        int dx = 0, dy = 0, w = 0, h = 0;
        bool colour = false;
    };
    struct TextLine {
        std::vector<TextPieceTex> pieces;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::list<std::string>::iterator lru;
    };

    // Draws `frame` over each of `parts` (output pixels) of the current target; `whole`:
    // the whole output, cleared first, bars included.
    void Execute(const std::vector<Command>& frame, const std::vector<SDL_Rect>& parts, bool whole);
    void ExecutePart(const std::vector<Command>& frame, const SDL_Rect& region, bool whole);
    // Where a call can paint, in output pixels (padded for filtering); nullopt for clip
    // calls, whose change can move anything inside them.
    std::optional<SDL_Rect> Bounds(const Command& c);
    // The output rectangles that differ between the last frame and this one (a few,
    // disjoint); nullopt: all of it.
    std::optional<std::vector<SDL_Rect>> ChangedRegion();
    // This frame with every call whose change is too small to see put back as it is on
    // screen; false when there is none.
    bool HoldUnseen(std::vector<Command>& shown) const;
    bool Unseen(const Command& before, const Command& now) const;
    bool EnsureCanvasTexture(int w, int h);
    void Draw(const RectCmd& c);
    void Draw(const EllipseCmd& c);
    void Draw(const PictureCmd& c);
    void Draw(const TextCmd& c);
    void Draw(const LineCmd& c);
    void Draw(const ClipCmd& c);
    void Draw(const PopCmd& c);
    void ApplyClip();
    // Index of the last call of `frame` that hides the canvas (0 when none): nothing
    // before it shows.
    size_t FirstVisible(const std::vector<Command>& frame);
    // Whether the call paints every canvas pixel opaquely, so nothing before it shows.
    bool HidesCanvas(const Command& c);
    bool Clipped() const;

    const Texture* Circle(float diameter);
    const Texture* Picture(const std::string& name);
    const TextLine* Line(const engine::TextRun& run, int px);
    // Into the atlas, else a texture of its own; `evictText` makes room by dropping text
    // lines not drawn this frame.
    Texture MakeTexture(SDL_Surface* argb, bool evictText);
    void Release(Texture& t);
    // Cuts `src` (entry pixels) to the entry's ink and `dst` by the same amounts (`dst`
    // showing `src` mirrored when `flip`); false when nothing of it can show.
    bool CutToInk(const Texture& t, SDL_Rect& src, SDL_FRect& dst, bool flip) const;
    // The SDL texture holding `t` now (an atlas page's changes when the page grows).
    SDL_Texture* Tex(const Texture& t) const { return t.slot ? _atlas.TextureOf(*t.slot) : t.own.get(); }
    bool EvictOneTextLine();
    // A white texel block in the atlas (null on the software renderer, whose own fills
    // are faster): solid fills and lines sample it so they batch with pictures and text.
    const Texture* White();
    SDL_FPoint WhiteUv(const Texture& white) const;
    void FillSolid(const SDL_Rect& r, SDL_Color c);
    void WarnOnce(const std::string& key, const std::string& line);

    SDL_Renderer* _r;
    FontBook& _fonts;
    const engine::PictureRegistry* _pictures;
    bool _software = false;
    bool _trim = true;
    TextureAtlas _atlas;
    Texture _white;
    uint64_t _frameNo = 0;

    std::vector<Command> _frame, _last, _held;
    int _heldFrames = 0;
    engine::Color _clear, _lastClear;
    bool _begun = false, _changed = false, _dirty = true;
    uint64_t _lastGeneration = 0;
    Viewport _viewport;
    std::vector<SDL_Rect> _clips;
    std::vector<SDL_Rect> _redrawn;
    // The whole picture of the last frame, when it was drawn into it (see above).
    TexturePtr _picture;
    bool _targets = false, _pictureValid = false;
    std::unique_ptr<PartialPresent> _partial;
    bool _backValid = false;  // the back buffer holds the last frame (partial presents only)
    std::vector<SDL_Rect> _unpresented;

    std::map<int, Texture> _circles;  // by diameter
    std::unordered_map<std::string, Texture> _pictureCache;
    uint64_t _pictureGeneration = 0;
    std::unordered_map<std::string, TextLine> _text;
    std::list<std::string> _textOrder;  // most recently used first
    size_t _textBytes = 0;
    std::unordered_map<std::string, bool> _warned;
};

}  // namespace desktop
