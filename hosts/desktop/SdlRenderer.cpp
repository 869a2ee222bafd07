// SdlRenderer sections:
//   1. viewport and recording
//   2. frame execution and clipping
//   3. shapes (rectangles, rounded corners, ellipses, polylines)
//   4. pictures (painted, emoji, fill gauges)
//   5. text (shaped lines cached as textures)
#include "hosts/desktop/SdlRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {
namespace {

// Limits of the text cache, in texture bytes and in lines. Passing either one evicts old lines,
// but a frame that needs more than this still gets it.
constexpr size_t kMaxTextBytes = 16u << 20;
constexpr size_t kMaxTextLines = 800;
// At four bytes a pixel, the largest allowed picture takes a 64 MiB buffer.
constexpr int kMaxPictureSide = 4096;

// Rounds to the nearest level, so 0.5 becomes 128 and not 127.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(engine::Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
int Round(float v) { return static_cast<int>(std::lround(v)); }
// Drawn at an opacity of 0 of 255: it paints nothing, so it needs no texture either (a
// logo's first fading-in frame).
bool Invisible(engine::Color c) { return Byte(c.a) == 0; }

}  // namespace

// ------------------------------------------------------------ 1. viewport and recording

Viewport Viewport::Fit(int w, int h) {
    Viewport v;
    // At least one pixel, so scale stays above zero and ToCanvas can divide by it.
    v.outputWidth = std::max(w, 1);
    v.outputHeight = std::max(h, 1);
    // The smaller ratio fits the whole canvas in and leaves bars on the other axis. A 1080 x 1920
    // canvas in a 1920 x 1080 output gets scale 0.5625, a size of 608 x 1080 and x = 656.
    v.scale = std::min(static_cast<float>(v.outputWidth) / engine::kCanvasWidth,
                       static_cast<float>(v.outputHeight) / engine::kCanvasHeight);
    v.width = std::max(1, Round(engine::kCanvasWidth * v.scale));
    v.height = std::max(1, Round(engine::kCanvasHeight * v.scale));
    v.x = (v.outputWidth - v.width) / 2;
    v.y = (v.outputHeight - v.height) / 2;
    return v;
}

engine::Vec2 Viewport::ToCanvas(float outX, float outY) const {
    // The inverse of X() and Y(). A point in the bars gives a position outside the canvas, which
    // Contains tells apart beforehand.
    return {(outX - static_cast<float>(x)) / scale, (outY - static_cast<float>(y)) / scale};
}

bool Viewport::Contains(float outX, float outY) const {
    // The right and bottom edges are excluded: with x = 656 and width 608, the last column inside
    // is 1263.
    return outX >= static_cast<float>(x) && outX < static_cast<float>(x + width) && outY >= static_cast<float>(y) &&
           outY < static_cast<float>(y + height);
}

bool SdlRenderer::PictureCmd::operator==(const PictureCmd& o) const {
    // End skips drawing when commands compare equal, so a field that affects the painting has to
    // be listed here or a change to it would not show. Floats are compared exactly; tolerance is
    // left to Unseen.
    return d.picture == o.d.picture && d.dst == o.d.dst && d.tint == o.d.tint && d.rotation == o.d.rotation &&
           d.fill == o.d.fill && d.fillAmount == o.d.fillAmount && d.fillFromEnd == o.d.fillFromEnd &&
           d.flipX == o.d.flipX;
}

bool SdlRenderer::TextCmd::operator==(const TextCmd& o) const {
    // As with pictures, a field that changes the look of a run must take part, or the old text
    // would stay on screen.
    return t.utf8 == o.t.utf8 && t.origin == o.t.origin && t.size == o.t.size && t.color == o.t.color &&
           t.bold == o.t.bold && t.italic == o.t.italic && t.language == o.t.language;
}

namespace {
bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
bool HasTargets(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

SDL_Rect Unite(const SDL_Rect& a, const SDL_Rect& b) {
    // An empty rectangle is ignored, or a default one at 0,0 would stretch the union to the
    // corner.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{};
    return r;
}

// Computed in long long so that large boxes cannot overflow int; a non-positive side counts as no
// area.
long long Area(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? static_cast<long long>(r.w) * r.h : 0; }

// A plain sum, right as long as the parts do not overlap, which AddPart sees to.
long long Area(const std::vector<SDL_Rect>& parts) {
    long long a = 0;
    for (const SDL_Rect& r : parts) a += Area(r);
    return a;
}

// Adds `r` to a set of disjoint rectangles: merged into those it touches, and the set
// kept to a few rectangles (each costs a pass of its own) by merging the closest pair.
void AddPart(std::vector<SDL_Rect>& parts, SDL_Rect r) {
    constexpr size_t kMaxParts = 4;
    if (Area(r) == 0) return;
    // Starts over after each merge, because the grown rectangle may now reach parts that were
    // passed over before.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < parts.size(); ++i)
            if (SDL_HasIntersection(&parts[i], &r)) {
                r = Unite(r, parts[i]);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
    }
    parts.push_back(r);
    if (parts.size() <= kMaxParts) return;
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            // The extra pixels the joined box would repaint. Two 10 x 10 boxes at x = 0 and x = 20
            // join to 30 x 10, a growth of 100. Disjoint boxes cannot give a negative growth, so
            // -1 can stand for no pair yet.
            const long long growth = Area(Unite(parts[i], parts[j])) - Area(parts[i]) - Area(parts[j]);
            if (best < 0 || growth < best) best = growth, bi = i, bj = j;
        }
    const SDL_Rect u = Unite(parts[bi], parts[bj]);
    // bj is the larger index; erasing it first keeps bi pointing at the right element.
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bj));
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bi));
    // The union may overlap a remaining part, so it goes through the merge again. The recursion
    // ends because two parts left and at most one comes back.
    AddPart(parts, u);
}

// Output pixels covered by a box of floats, rounded outwards and padded: linear filtering
// and rounded edges reach a pixel beyond the box.
SDL_Rect Enclose(float x0, float y0, float x1, float y1) {
    constexpr int kPad = 2;
    // A box from 10.3 to 20.1 covers pixels 8 up to, not including, 23.
    const int l = static_cast<int>(std::floor(x0)) - kPad, t = static_cast<int>(std::floor(y0)) - kPad;
    const int r = static_cast<int>(std::ceil(x1)) + kPad, b = static_cast<int>(std::ceil(y1)) + kPad;
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// The box of an ARGB8888 surface's pixels with any alpha, grown by a pixel on each side
// (a filtered sample reaches one texel), within the surface; empty when all are clear.
SDL_Rect InkBox(SDL_Surface* s) {
    // The minimums start past the end and the maximums at -1, so the first inked pixel sets them
    // all and an untouched x1 means a clear surface.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may exceed four times the width.
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (px[x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (x1 < 0) return SDL_Rect{};
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    // One to step past the last inked pixel and one for the border: ink in columns 3 to 5 gives 2
    // up to 7, a width of 5.
    x1 = std::min(s->w, x1 + 2), y1 = std::min(s->h, y1 + 2);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, FontBook& fonts, const engine::PictureRegistry* pictures)
    : _r(target), _fonts(fonts), _pictures(pictures), _software(IsSoftware(target)), _atlas(target) {
    // The software renderer samples a clipped, scaled picture from a shifted source, which
    // would leave seams around a redrawn region; it draws screenshots, one frame each.
    _targets = HasTargets(target) && !_software;
    // When this is set, End relies on the back buffer surviving a present, and Present hands over
    // just the changed rectangles.
    _partial = PartialPresent::For(target);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Begin(engine::Color clear) {
    // The drawing calls between Begin and End are only recorded, so that End can compare the whole
    // list with the last one drawn. Outside that pair they are ignored.
    _frame.clear();
    _clear = clear;
    _begun = true;
}

void SdlRenderer::FillRect(const engine::Rect& r, engine::Color c, float cornerRadius) {
    if (_begun) _frame.emplace_back(RectCmd{r, c, cornerRadius});
}
void SdlRenderer::FillEllipse(const engine::Rect& r, engine::Color c) {
    if (_begun) _frame.emplace_back(EllipseCmd{r, c});
}
void SdlRenderer::DrawPicture(const engine::PictureDraw& d) {
    if (_begun) _frame.emplace_back(PictureCmd{d});
}
void SdlRenderer::DrawText(const engine::TextRun& run) {
    if (_begun) _frame.emplace_back(TextCmd{run});
}
void SdlRenderer::DrawPolyline(const std::vector<engine::Vec2>& points, float width, engine::Color c) {
    if (_begun) _frame.emplace_back(LineCmd{points, width, c});
}
void SdlRenderer::PushClip(const engine::Rect& r) {
    if (_begun) _frame.emplace_back(ClipCmd{r});
}
void SdlRenderer::PopClip() {
    if (_begun) _frame.emplace_back(PopCmd{});
}

// Picks the cheapest way to bring the output up to the recorded frame: nothing, the changed
// rectangles, or everything. _last holds the commands the output shows, and _changed tells whether
// this call altered any pixels.
void SdlRenderer::End() {
    if (!_begun) return;
    _begun = false;
    int w = 0, h = 0;
    // Without a size there is nothing to draw on. _last and _dirty stay as they are, so the next
    // usable frame is compared with what was really drawn.
    if (SDL_GetRendererOutputSize(_r, &w, &h) != 0 || w <= 0 || h <= 0) {
        WarnOnce("output", std::string("renderer has no output size: ") + SDL_GetError());
        _changed = false;
        return;
    }
    // A picture name can stand for a new painter after registration, so equal commands prove
    // nothing once the generation has moved.
    const uint64_t generation = _pictures ? _pictures->generation() : 0;
    const bool sameSetup = !_dirty && w == _viewport.outputWidth && h == _viewport.outputHeight &&
                           generation == _lastGeneration && _clear == _lastClear;
    if (sameSetup && _frame == _last) {
        _changed = false;
        return;
    }
    _viewport = Viewport::Fit(w, h);
    // Raised before ChangedRegion and Execute ask for text lines: they stamp the lines they use
    // with this number, which protects them from eviction.
    ++_frameNo;
    const SDL_Rect output{0, 0, w, h};
    const SDL_Rect canvas{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
    std::optional<std::vector<SDL_Rect>> region;
    if (sameSetup) {
        // Changes too small to see wait for the next visible step, unless the animation
        // has stopped (this frame is the one before again) or waited long enough.
        const bool stopped = _heldFrames > 0 && _frame == _held;
        std::vector<Command> shown;
        if (!stopped && _heldFrames < kMaxHeldFrames && HoldUnseen(shown)) {
            ++_heldFrames;
            // _held keeps what was asked for, to recognise a stopped animation next time, while
            // _frame becomes what is shown. Steps are measured against the shown frame, so they
            // add up: at 0.4 pixels a frame the third step, 1.2 in total, is drawn unless the
            // frame limit comes first.
            _held.swap(_frame);
            _frame.swap(shown);
            if (_frame == _last) {
                _changed = false;
                return;
            }
        } else {
            _held.clear();
            _heldFrames = 0;
        }
        // No value means the change cannot be boxed in, and the frame is drawn whole.
        region = ChangedRegion();
    }
    if (region && Area(*region) == 0) {
        // Only calls that paint nothing changed: the output already shows this frame.
        _last.swap(_frame);
        _frame.clear();
        _changed = false;
        return;
    }
    _lastGeneration = generation;
    _lastClear = _clear;
    // Past half the output a partial redraw plus the copy costs more than drawing it all.
    const bool small = region && Area(*region) * 2 <= Area(canvas);
    if (_partial) {
        // The back buffer outlives presents here: a change redraws only its region,
        // unless that is most of the output, where a clear is cheaper than covering it.
        if (small && _backValid) {
            Execute(_frame, *region, false);
        } else {
            Execute(_frame, {output}, true);
            // The region has to name everything repainted, since Present passes on nothing else.
            region = {output};
        }
        _backValid = true;
    } else if (small && _targets && EnsureCanvasTexture(w, h)) {
        // The texture keeps the last frame across presents, which the window's back buffer need
        // not do, so a small change can be painted over it.
        SDL_SetRenderTarget(_r, _picture.get());
        if (_pictureValid) {
            Execute(_frame, *region, false);
        } else {
            Execute(_frame, {output}, true);
        }
        SDL_SetRenderTarget(_r, nullptr);
        // A clip left on the window would cut the copy below, which has to fill the entire back
        // buffer.
        SDL_RenderSetClipRect(_r, nullptr);
        SDL_RenderCopy(_r, _picture.get(), nullptr, nullptr);
        // A freshly filled texture replaces the whole output, whatever the change was.
        if (!_pictureValid) region = {output};
        _pictureValid = true;
    } else {
        Execute(_frame, {output}, true);
        region = {output};
        // This frame went straight to the window, so the texture is now behind and has to be
        // painted whole before it is used for a small change.
        _pictureValid = false;
    }
    _redrawn = *region;
    // Gathered until Present, because several frames may be drawn before one is shown.
    for (const SDL_Rect& r : *region) AddPart(_unpresented, r);
    _last.swap(_frame);
    _frame.clear();
    _dirty = false;
    _changed = true;
}

void SdlRenderer::Present() {
    if (_partial) {
        // SDL queues its draw calls; they must reach the back buffer before parts of it are
        // presented without SDL_RenderPresent.
        SDL_RenderFlush(_r);
        for (const SDL_Rect& r : _unpresented) _partial->Present(r, _viewport.outputHeight);
    } else {
        SDL_RenderPresent(_r);
        _backValid = false;
    }
    _unpresented.clear();
}

bool SdlRenderer::EnsureCanvasTexture(int w, int h) {
    if (_picture) {
        int tw = 0, th = 0;
        // Reused while the size matches. Another size means a new texture, whose contents are
        // undefined until a full frame is drawn.
        if (SDL_QueryTexture(_picture.get(), nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h) return true;
        _picture.reset();
        _pictureValid = false;
    }
    _picture.reset(SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!_picture) {
        WarnOnce("target", std::string("renderer cannot keep the frame in a texture (") + SDL_GetError() +
                               "); every change redraws the whole window");
        // Not tried again: from here on, End takes the full redraw.
        _targets = false;
        return false;
    }
    // The copy must replace the window's pixels, not blend with them, and at 1:1 it needs no
    // filtering.
    SDL_SetTextureBlendMode(_picture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_picture.get(), SDL_ScaleModeNearest);
    _pictureValid = false;
    return true;
}

bool SdlRenderer::HoldUnseen(std::vector<Command>& shown) const {
    const size_t n = _frame.size();
    // Commands are paired by position, so lists of different lengths cannot be compared this way.
    if (_last.size() != n) return false;
    bool held = false;
    for (size_t i = 0; i < n; ++i) {
        if (_frame[i] == _last[i] || !Unseen(_last[i], _frame[i])) continue;
        // The copy is made at the first held command; when nothing is held, shown stays empty and
        // the caller keeps its own frame.
        if (!held) shown = _frame;
        shown[i] = _last[i];
        held = true;
    }
    return held;
}

std::optional<std::vector<SDL_Rect>> SdlRenderer::ChangedRegion() {
    // Only what lies above the last layer hiding the canvas shows. Changes come as runs:
    // what moved sits between a common head and a common tail.
    const size_t oldFirst = FirstVisible(_last), newFirst = FirstVisible(_frame);
    const size_t nOld = _last.size() - oldFirst, nNew = _frame.size() - newFirst;
    auto before = [&](size_t i) -> const Command& { return _last[oldFirst + i]; };
    auto now = [&](size_t i) -> const Command& { return _frame[newFirst + i]; };
    // Old A B and new A X B share a head of one and a tail of one, leaving just X to repaint.
    size_t head = 0;
    while (head < nOld && head < nNew && before(head) == now(head)) ++head;
    // Counts back from both ends but not into the head, so a command is not matched twice.
    size_t tail = 0;
    while (tail < nOld - head && tail < nNew - head && before(nOld - 1 - tail) == now(nNew - 1 - tail)) ++tail;
    const SDL_Rect canvas{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
    std::vector<SDL_Rect> parts;
    // Returns false for a command without bounds, such as a clip: changing it may affect whatever
    // follows, so the caller gives up on regions.
    auto add = [&](const Command& c) {
        const std::optional<SDL_Rect> b = Bounds(c);
        if (b) AddPart(parts, Intersect(*b, canvas));
        return b.has_value();
    };
    // Same calls in the same places: only the pairs that differ paint differently.
    const bool aligned = nOld == nNew;
    // The old places count as well as the new ones, or a moved item would leave its former image
    // behind.
    for (size_t i = head; i < nOld - tail; ++i)
        if ((!aligned || !(before(i) == now(i))) && !add(before(i))) return std::nullopt;
    for (size_t i = head; i < nNew - tail; ++i)
        if ((!aligned || !(before(i) == now(i))) && !add(now(i))) return std::nullopt;
    return parts;
}

namespace {
// What a frame can leave out: a step of under a pixel, a colour change of under three
// levels of 255.
constexpr float kUnseenShift = 1.0f;
// In levels out of 255, while the shift above is in output pixels.
constexpr float kUnseenLevels = 3.0f;

bool CloseColour(engine::Color a, engine::Color b) {
    constexpr float kLevels = kUnseenLevels / 255.0f;
    // Alpha is held to the same limit, so a slow fade advances in small visible steps.
    return std::abs(a.r - b.r) < kLevels && std::abs(a.g - b.g) < kLevels && std::abs(a.b - b.b) < kLevels &&
           std::abs(a.a - b.a) < kLevels;
}
}  // namespace

// Whether the step between two commands is too small to notice on the output. What picks a
// different image or text must match exactly; positions and colours may differ a little.
bool SdlRenderer::Unseen(const Command& before, const Command& now) const {
    if (before.index() != now.index()) return false;
    const float scale = _viewport.scale;
    // Canvas units are turned into output pixels: at scale 0.5 a move of 1.5 units is 0.75 pixels
    // and goes unseen.
    auto near = [scale](float a, float b) { return std::abs(a - b) * scale < kUnseenShift; };
    auto nearRect = [&](const engine::Rect& a, const engine::Rect& b) {
        // Compares edges, not sizes, so errors cannot add up: x and w both growing by 0.6 pixels
        // move the right edge by 1.2, which shows.
        return near(a.x, b.x) && near(a.y, b.y) && near(a.x + a.w, b.x + b.w) && near(a.y + a.h, b.y + b.h);
    };
    if (const auto* a = std::get_if<RectCmd>(&before)) {
        const auto& b = std::get<RectCmd>(now);
        return nearRect(a->r, b.r) && near(a->radius, b.radius) && CloseColour(a->c, b.c);
    }
    if (const auto* a = std::get_if<EllipseCmd>(&before)) {
        const auto& b = std::get<EllipseCmd>(now);
        return nearRect(a->r, b.r) && CloseColour(a->c, b.c);
    }
    if (const auto* a = std::get_if<PictureCmd>(&before)) {
        const engine::PictureDraw &p = a->d, &q = std::get<PictureCmd>(now).d;
        if (p.picture != q.picture || p.fill != q.fill || p.fillFromEnd != q.fillFromEnd || p.flipX != q.flipX) return false;
        // A turn or a gauge moves the picture's far edge by its radius times the angle.
        const float radius = std::sqrt(q.dst.w * q.dst.w + q.dst.h * q.dst.h) / 2;
        // The arc a corner travels: with a radius of 100 pixels, half a degree is 0.87 pixels and
        // unseen, one degree is 1.75 and drawn.
        const float turn = std::abs(p.rotation - q.rotation) * std::numbers::pi_v<float> / 180 * radius;
        // A whole gauge counts as the full circumference, so at a radius of 100 pixels a step of
        // 0.001 is about 0.63 pixels.
        const float fill = p.fill == engine::FillMethod::None ? 0 : std::abs(p.fillAmount - q.fillAmount) * 2 * std::numbers::pi_v<float> * radius;
        return nearRect(p.dst, q.dst) && turn * scale < kUnseenShift && fill * scale < kUnseenShift &&
               CloseColour(p.tint, q.tint);
    }
    if (const auto* a = std::get_if<TextCmd>(&before)) {
        const engine::TextRun &p = a->t, &q = std::get<TextCmd>(now).t;
        // Lines are drawn at whole pixels of a whole pixel size.
        return p.utf8 == q.utf8 && p.bold == q.bold && p.italic == q.italic && p.language == q.language &&
               Round(p.size * scale) == Round(q.size * scale) && near(p.origin.x, q.origin.x) &&
               near(p.origin.y, q.origin.y) && CloseColour(p.color, q.color);
    }
    if (const auto* a = std::get_if<LineCmd>(&before)) {
        const auto& b = std::get<LineCmd>(now);
        // The point counts must agree before the loop indexes both lists.
        if (a->points.size() != b.points.size() || !near(a->width, b.width) || !CloseColour(a->c, b.c)) return false;
        for (size_t i = 0; i < a->points.size(); ++i)
            if (!near(a->points[i].x, b.points[i].x) || !near(a->points[i].y, b.points[i].y)) return false;
        return true;
    }
    // Holding a tiny clip change also avoids a full redraw, since ChangedRegion has no bounds for
    // a clip.
    if (const auto* a = std::get_if<ClipCmd>(&before)) return nearRect(a->r, std::get<ClipCmd>(now).r);
    return true;  // PopCmd
}

// The output pixels a command may touch: an empty box when it paints nothing, no value when it has
// no box of its own. Active clips are left out, so the box can be larger than what gets painted.
std::optional<SDL_Rect> SdlRenderer::Bounds(const Command& c) {
    const Viewport& v = _viewport;
    auto box = [&](const engine::Rect& r) { return Enclose(v.X(r.x), v.Y(r.y), v.X(r.x + r.w), v.Y(r.y + r.h)); };
    if (const auto* rect = std::get_if<RectCmd>(&c)) return box(rect->r);
    if (const auto* ellipse = std::get_if<EllipseCmd>(&c)) return box(ellipse->r);
    if (const auto* pic = std::get_if<PictureCmd>(&c)) {
        const engine::PictureDraw& d = pic->d;
        // An upright picture stays in its box; emoji and partial fills take up part of it at most.
        if (d.rotation == 0) return box(d.dst);
        // Turned about its centre: anywhere within the circle through its corners.
        const float cx = d.dst.x + d.dst.w / 2, cy = d.dst.y + d.dst.h / 2;
        // Half the diagonal: a 30 x 40 picture stays within 25 of its centre at any angle.
        const float r = std::sqrt(d.dst.w * d.dst.w + d.dst.h * d.dst.h) / 2;
        return Enclose(v.X(cx - r), v.Y(cy - r), v.X(cx + r), v.Y(cy + r));
    }
    if (const auto* text = std::get_if<TextCmd>(&c)) {
        const engine::TextRun& run = text->t;
        // The same rounding as in Draw, so measuring and drawing look up the same cached line.
        const int px = Round(run.size * v.scale);
        if (run.utf8.empty() || px < 1) return SDL_Rect{};
        // Measuring a new line shapes it and makes its textures; the draw that follows finds them
        // ready.
        const TextLine* line = Line(run, px);
        const int x = Round(v.X(run.origin.x)), y = Round(v.Y(run.origin.y));
        SDL_Rect r{};
        for (const TextPieceTex& p : line->pieces) r = Unite(r, SDL_Rect{x + p.dx, y + p.dy, p.w, p.h});
        // A line without visible pieces keeps its empty box; padding it would invent an area to
        // redraw.
        return Area(r) ? Enclose(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
                                 static_cast<float>(r.y + r.h))
                       : r;
    }
    if (const auto* line = std::get_if<LineCmd>(&c)) {
        if (line->points.empty()) return SDL_Rect{};
        float x0 = line->points[0].x, y0 = line->points[0].y, x1 = x0, y1 = y0;
        for (const auto& p : line->points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // The half pixel minimum matches the one used when drawing the line.
        const float reach = std::max(0.5f, line->width * v.scale / 2) * 2;  // mitres reach twice the half width
        return Enclose(v.X(x0) - reach, v.Y(y0) - reach, v.X(x1) + reach, v.Y(y1) + reach);
    }
    // Clips and pops paint nothing themselves but change what other commands paint.
    return std::nullopt;
}

// ------------------------------------------------------------ 2. frame execution and clipping

void SdlRenderer::Execute(const std::vector<Command>& frame, const std::vector<SDL_Rect>& parts, bool whole) {
    if (whole) {
        // A whole redraw takes a single pass, and the list must not be empty.
        ExecutePart(frame, parts.front(), true);
        return;
    }
    // The frame is run once for each rectangle, clipped to it, so nothing outside the parts is
    // painted twice.
    for (const SDL_Rect& part : parts) ExecutePart(frame, part, false);
}

void SdlRenderer::ExecutePart(const std::vector<Command>& frame, const SDL_Rect& region, bool whole) {
    // Starts from an empty stack, so pushes left open by an earlier pass or frame do not carry
    // over.
    _clips.clear();
    SDL_RenderSetClipRect(_r, nullptr);
    const SDL_Rect canvas{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
    const SDL_Color clear = ToSdl(_clear);
    if (whole) {
        // When the canvas fills the output, one clear in the background colour does; otherwise the
        // clear is black for the bars and the canvas is filled after it.
        const bool bars = canvas.w < _viewport.outputWidth || canvas.h < _viewport.outputHeight;
        // Software GL pays for every full-screen pass: clear once when there are no bars.
        SDL_SetRenderDrawColor(_r, bars ? 0 : clear.r, bars ? 0 : clear.g, bars ? 0 : clear.b, 255);
        SDL_RenderClear(_r);
        if (bars) {
            SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_r, clear.r, clear.g, clear.b, 255);
            SDL_RenderFillRect(_r, &canvas);
        }
        _clips.push_back(canvas);  // nothing draws into the bars
    } else {
        // The bottom of the stack is the redrawn region, and each later clip is intersected with
        // it, so no command can paint outside.
        _clips.push_back(Intersect(region, canvas));
        // The background must replace what was there; blending the frame over old pixels would
        // darken edges and double translucent layers.
        SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_r, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(_r, &_clips.back());
    }
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    ApplyClip();
    // That command sits outside every clip, so the pushes and pops skipped before it cancel out.
    const size_t first = FirstVisible(frame);
    // Copied, because the clip stack grows and shrinks during the loop.
    const SDL_Rect area = _clips.back();
    for (size_t i = first; i < frame.size(); ++i) {
        if (!whole) {
            // Calls wholly outside the redrawn region cost nothing to leave out.
            const std::optional<SDL_Rect> b = Bounds(frame[i]);
            // Clips and pops have no bounds and are therefore run in every pass, which keeps the
            // stack in step.
            if (b && !SDL_HasIntersection(&*b, &area)) continue;
        }
        std::visit([this](const auto& cmd) { Draw(cmd); }, frame[i]);
    }
    SDL_RenderSetClipRect(_r, nullptr);
}

size_t SdlRenderer::FirstVisible(const std::vector<Command>& frame) {
    // Software GL pays for every pixel of every layer: start at the last layer that hides
    // the whole canvas (an overlay's opaque backdrop, a full-screen picture).
    size_t first = 0;
    // Clip nesting: a layer drawn under a clip may be cut, so it does not count as hiding the
    // canvas. A stray pop leaves the depth at zero, as it does when drawn.
    int depth = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (std::holds_alternative<ClipCmd>(frame[i])) ++depth;
        else if (std::holds_alternative<PopCmd>(frame[i])) depth = std::max(0, depth - 1);
        else if (depth == 0 && HidesCanvas(frame[i])) first = i;
    }
    // Stays 0, the start of the frame, when nothing hides the canvas.
    return first;
}

bool SdlRenderer::HidesCanvas(const Command& c) {
    auto covers = [](const engine::Rect& r) {
        // Tested in canvas units; a box reaching beyond the canvas covers it too.
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= engine::kCanvasWidth && r.y + r.h >= engine::kCanvasHeight;
    };
    if (const auto* rect = std::get_if<RectCmd>(&c))
        return rect->c.a >= 1 && rect->radius * _viewport.scale < 0.5f && covers(rect->r);
    if (const auto* pic = std::get_if<PictureCmd>(&c)) {
        const engine::PictureDraw& d = pic->d;
        // A translucent or turned picture lets the background show, and an emoji may be fitted
        // inside its box with gaps around it.
        if (d.tint.a < 1 || d.rotation != 0 || !covers(d.dst) || engine::PictureRegistry::IsEmoji(d.picture)) return false;
        if (d.fill != engine::FillMethod::None && d.fillAmount < 1) return false;
        // May paint the picture now, since its opacity is known only from its pixels.
        const Texture* t = Picture(d.picture);
        return t && t->opaque;
    }
    return false;
}

void SdlRenderer::ApplyClip() { SDL_RenderSetClipRect(_r, &_clips.back()); }

// The drawing overloads ask this first and leave early, so an empty clip paints nothing.
bool SdlRenderer::Clipped() const { return _clips.back().w <= 0 || _clips.back().h <= 0; }

void SdlRenderer::Draw(const ClipCmd& c) {
    // Edges are rounded just as for rectangles, so a clip and a rectangle of the same box end on
    // the same pixel.
    const int x0 = Round(_viewport.X(c.r.x)), y0 = Round(_viewport.Y(c.r.y));
    const int x1 = Round(_viewport.X(c.r.x + c.r.w)), y1 = Round(_viewport.Y(c.r.y + c.r.h));
    // A reference into the stack: it must be read before the push below, which may move the
    // elements.
    const SDL_Rect& top = _clips.back();
    SDL_Rect r;
    r.x = std::max(x0, top.x);
    r.y = std::max(y0, top.y);
    // Boxes that do not meet get a width or height of zero, and are still pushed so that the
    // matching pop finds them.
    r.w = std::max(0, std::min(x1, top.x + top.w) - r.x);
    r.h = std::max(0, std::min(y1, top.y + top.h) - r.y);
    _clips.push_back(r);
    ApplyClip();
}

void SdlRenderer::Draw(const PopCmd&) {
    // The bottom entry is the canvas or the redrawn region. It must stay, because drawing reads
    // the top of the stack without checking.
    if (_clips.size() <= 1) {
        WarnOnce("pop", "renderer: PopClip without a matching PushClip is ignored");
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

// ------------------------------------------------------------ 3. shapes

SdlRenderer::Texture SdlRenderer::MakeTexture(SDL_Surface* argb, bool evictText) {
    Texture t;
    // No surface gives an empty texture, which tests false like a failed one.
    if (!argb) return t;
    t.w = argb->w;
    t.h = argb->h;
    // The software renderer keeps drawing whole entries: screenshots stay as they were.
    t.ink = !_software && argb->format->format == SDL_PIXELFORMAT_ARGB8888 ? InkBox(argb) : SDL_Rect{0, 0, t.w, t.h};
    if (_atlas.Fits(argb->w, argb->h)) {
        // When the atlas is full, old text lines are dropped one by one until the picture fits or
        // no line may go. Shapes pass false and go straight to a texture of their own.
        std::optional<AtlasSlot> slot = _atlas.Add(argb);
        while (!slot && evictText && EvictOneTextLine()) slot = _atlas.Add(argb);
        if (slot) {
            t.slot = slot;
            // src is where the pixels lie in the shared texture, whereas ink and the sizes count
            // from the picture's own corner.
            t.src = slot->rect;
            return t;
        }
    }
    t.own.reset(SDL_CreateTextureFromSurface(_r, argb));
    if (!t.own) {
        WarnOnce("texture", std::string("renderer cannot make a texture: ") + SDL_GetError());
        return Texture{};
    }
    SDL_SetTextureBlendMode(t.own.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.own.get(), SDL_ScaleModeLinear);
    t.src = {0, 0, argb->w, argb->h};
    return t;
}

void SdlRenderer::Release(Texture& t) {
    // Assigning an empty texture frees one of its own, but an atlas slot has to be handed back
    // explicitly. Call this before erasing a cache entry.
    if (t.slot) _atlas.Remove(*t.slot);
    t = Texture{};
}

const SdlRenderer::Texture* SdlRenderer::White() {
    // Null sends FillSolid to SDL's own fill and lines to plain coloured triangles.
    if (_software) return nullptr;
    if (!_white) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) return nullptr;
        SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
        _white = MakeTexture(s.get(), false);
        _white.src = {_white.src.x + 2, _white.src.y + 2, 2, 2};  // well inside: filtering sees only white
    }
    return _white ? &_white : nullptr;
}

// The middle of the white patch in 0..1 texture coordinates, as SDL_RenderGeometry wants them. A
// patch at x = 102, 2 wide, in a 1024 wide texture gives 103 / 1024.
SDL_FPoint SdlRenderer::WhiteUv(const Texture& white) const {
    int w = 1, h = 1;
    SDL_QueryTexture(Tex(white), nullptr, nullptr, &w, &h);
    return {(white.src.x + white.src.w / 2.0f) / static_cast<float>(w),
            (white.src.y + white.src.h / 2.0f) / static_cast<float>(h)};
}

void SdlRenderer::FillSolid(const SDL_Rect& r, SDL_Color c) {
    const Texture* white = White();
    if (!white) {
        SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(_r, &r);
        return;
    }
    SDL_Texture* tex = Tex(*white);
    // White times the colour gives the colour. The setting stays on a texture that others may
    // share, so whoever draws from it sets its own colour and alpha first.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopy(_r, tex, &white->src, &r);
}

// An anti-aliased white disc of the given diameter (a power of two), for ellipses and
// rounded corners: scaled by at most 2x, so edges stay soft but not blurred.
const SdlRenderer::Texture* SdlRenderer::Circle(float diameter) {
    // The next power of two, from 16 up to 512: a diameter of 40 takes the 64 disc. Few sizes
    // means few textures for many shapes.
    int size = 16;
    while (size < diameter && size < 512) size *= 2;
    auto it = _circles.find(size);
    // A disc that could not be made is cached as empty, so it is not tried again each frame.
    if (it != _circles.end()) return it->second ? &it->second : nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    Texture t;
    if (s) {
        const float r = size / 2.0f;
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                // Coverage falls from 1 to 0 over one pixel around the rim. With radius 8, a pixel
                // centre 8.25 from the middle gets 0.25, an alpha of 64.
                const float cover = engine::Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
                // Clear pixels are white as well, or filtering would mix a dark fringe into the
                // rim.
                px[y * (s->pitch / 4) + x] = (static_cast<uint32_t>(Byte(cover)) << 24) | 0x00FFFFFFu;
            }
        }
        t = MakeTexture(s.get(), false);
    }
    auto& slot = _circles[size] = std::move(t);
    return slot ? &slot : nullptr;
}

void SdlRenderer::Draw(const RectCmd& c) {
    if (Clipped() || Invisible(c.c)) return;
    // Rounds the edges, not the width, so neighbours meet exactly: at scale 0.5, boxes 0 to 3 and
    // 3 to 6 become 0 to 2 and 2 to 3.
    const int x0 = Round(_viewport.X(c.r.x)), y0 = Round(_viewport.Y(c.r.y));
    const int x1 = Round(_viewport.X(c.r.x + c.r.w)), y1 = Round(_viewport.Y(c.r.y + c.r.h));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    const SDL_Color col = ToSdl(c.c);
    // At most half the shorter side, or the corners would overlap; at that limit the ends are half
    // discs.
    const int radius = std::min({Round(c.radius * _viewport.scale), w / 2, h / 2});
    const Texture* disc = radius >= 1 ? Circle(2.0f * radius) : nullptr;
    if (!disc) {
        // Also the way out when no disc could be made: square corners instead of nothing.
        FillSolid({x0, y0, w, h}, col);
        return;
    }
    // Whole pixels everywhere, so the pieces meet without seams or double alpha.
    const int R = radius, half = disc->src.w / 2, sx = disc->src.x, sy = disc->src.y;
    SDL_Texture* tex = Tex(*disc);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    // The quarters of the disc, in the same order as the corners in dst.
    const SDL_Rect src[4] = {{sx, sy, half, half}, {sx + half, sy, half, half}, {sx, sy + half, half, half},
                             {sx + half, sy + half, half, half}};
    const SDL_Rect dst[4] = {{x0, y0, R, R}, {x1 - R, y0, R, R}, {x0, y1 - R, R, R}, {x1 - R, y1 - R, R, R}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(_r, tex, &src[i], &dst[i]);
    // The bands fill what the corners leave: for 100 x 40 with a radius of 10 they are 80 x 10,
    // 100 x 20 and 80 x 10. A band can be empty when the radius is half a side.
    const SDL_Rect bands[3] = {{x0 + R, y0, w - 2 * R, R}, {x0, y0 + R, w, h - 2 * R}, {x0 + R, y1 - R, w - 2 * R, R}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) FillSolid(b, col);
}

void SdlRenderer::Draw(const EllipseCmd& c) {
    if (Clipped() || Invisible(c.c) || c.r.w <= 0 || c.r.h <= 0) return;
    // Kept in fractions of a pixel, so a small moving dot glides instead of jumping.
    const SDL_FRect dst{_viewport.X(c.r.x), _viewport.Y(c.r.y), c.r.w * _viewport.scale, c.r.h * _viewport.scale};
    // The longer side picks the disc, so the image has enough detail for both.
    const Texture* disc = Circle(std::max(dst.w, dst.h));
    if (!disc) return;
    const SDL_Color col = ToSdl(c.c);
    SDL_Texture* tex = Tex(*disc);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_RenderCopyF(_r, tex, &disc->src, &dst);
}

void SdlRenderer::Draw(const LineCmd& c) {
    if (Clipped() || Invisible(c.c) || c.width <= 0) return;
    std::vector<SDL_FPoint> pts;
    for (const auto& p : c.points) {
        SDL_FPoint q{_viewport.X(p.x), _viewport.Y(p.y)};
        // Points that coincide are dropped, because normal() divides by the distance between
        // neighbours.
        if (!pts.empty() && std::abs(pts.back().x - q.x) < 0.01f && std::abs(pts.back().y - q.y) < 0.01f) continue;
        pts.push_back(q);
    }
    if (pts.size() < 2) return;
    // At least half a pixel, so a thin line is still one pixel wide.
    const float hw = std::max(0.5f, c.width * _viewport.scale / 2);
    const SDL_Color col = ToSdl(c.c);
    const Texture* white = White();
    SDL_Texture* tex = white ? Tex(*white) : nullptr;
    const SDL_FPoint uv = white ? WhiteUv(*white) : SDL_FPoint{0, 0};
    if (tex) {
        // The colour travels in the vertices; a tint left by the last user would multiply into it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    auto normal = [&](size_t i) {  // unit normal of segment i -> i+1
        const float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // The direction turned by a quarter: a segment running right, (1, 0), has the normal (0,
        // 1).
        return SDL_FPoint{-dy / len, dx / len};
    };
    // Mitred joins (limited to twice the half width): one strip, no overlaps to darken.
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (size_t i = 0; i < pts.size(); ++i) {
        SDL_FPoint n;
        float len = hw;
        if (i == 0) {
            n = normal(0);
        } else if (i + 1 == pts.size()) {
            n = normal(i - 1);
        } else {
            const SDL_FPoint a = normal(i - 1), b = normal(i);
            // The sum of both normals points along the bisector of the corner.
            n = {a.x + b.x, a.y + b.y};
            const float l = std::sqrt(n.x * n.x + n.y * n.y);
            // The line turns straight back, so the normals cancel and there is no bisector; the
            // next segment's normal is used.
            if (l < 1e-3f) {
                n = b;
            } else {
                n = {n.x / l, n.y / l};
                // Dividing by the cosine keeps the stroke's width through the bend: at a right
                // angle that is 0.707, so the reach is 1.41 half widths. Bounds counts on the
                // limit of two.
                len = std::min(hw / std::max(0.5f, n.x * b.x + n.y * b.y), 2 * hw);
            }
        }
        // Two vertices for each point, one on either side, so point i owns numbers 2i and 2i + 1.
        verts.push_back({{pts[i].x + n.x * len, pts[i].y + n.y * len}, col, uv});
        verts.push_back({{pts[i].x - n.x * len, pts[i].y - n.y * len}, col, uv});
        if (i > 0) {
            const int b = static_cast<int>(2 * i);
            // Two triangles join this pair to the one before: for i = 1 they are 0, 1, 2 and 1, 3,
            // 2.
            idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    SDL_RenderGeometry(_r, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// ------------------------------------------------------------ 4. pictures

const SdlRenderer::Texture* SdlRenderer::Picture(const std::string& name) {
    // Looks a picture up by name, making its texture on first use. Failures are cached as empty
    // entries, so a missing picture costs one attempt until the generation changes.
    const uint64_t generation = _pictures ? _pictures->generation() : 0;
    if (generation != _pictureGeneration) {
        // Re-registered painters must show: drop painted pictures, keep the emoji.
        for (auto it = _pictureCache.begin(); it != _pictureCache.end();) {
            if (engine::PictureRegistry::IsEmoji(it->first)) {
                ++it;
                continue;
            }
            // Gives the atlas slot back before the entry disappears.
            Release(it->second);
            it = _pictureCache.erase(it);
        }
        _pictureGeneration = generation;
    }
    if (auto it = _pictureCache.find(name); it != _pictureCache.end()) return it->second ? &it->second : nullptr;
    Texture t;
    if (engine::PictureRegistry::IsEmoji(name)) {
        if (SurfacePtr s = _fonts.RenderEmoji(name.substr(6))) {
            // The glyph bitmap carries side bearings (136 x 128): keep its centred square.
            SDL_Rect crop{0, 0, s->w, s->h};
            // Cropped only when the width is at most 1.25 times the height: 136 x 128 loses 4
            // columns on each side, while a wider image stays whole.
            if (s->w > s->h && s->w * 4 <= s->h * 5) crop = {(s->w - s->h) / 2, 0, s->h, s->h};
            SurfacePtr sq(SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (sq) {
                // Without this the blit would blend with the empty target and alter the alpha of
                // soft edges.
                SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s.get(), &crop, sq.get(), nullptr);
                t = MakeTexture(sq.get(), true);
            }
        }
    } else if (const engine::PictureSource* src = _pictures ? _pictures->Find(name) : nullptr) {
        // The size is checked before the buffer is allocated from it.
        if (src->width <= 0 || src->height <= 0 || src->width > kMaxPictureSide || src->height > kMaxPictureSide ||
            !src->paint) {
            WarnOnce("pic:" + name, "picture \"" + name + "\" has no usable size or painter; not drawn");
        } else {
            const size_t count = static_cast<size_t>(src->width) * static_cast<size_t>(src->height);
            // Starts clear, so pixels the painter leaves alone stay transparent.
            std::vector<uint32_t> pixels(count, 0);
            bool painted = true;
            // An exception from one painter costs that picture, not the frame.
            try {
                src->paint(pixels, src->width, src->height);
            } catch (const std::exception& e) {
                painted = false;
                WarnOnce("pic:" + name, "picture \"" + name + "\" failed to paint: " + e.what());
            }
            // The painter gets the vector itself. SDL is told the original size next, and would
            // read past the end of a shortened buffer.
            if (painted && pixels.size() != count) {
                painted = false;
                WarnOnce("pic:" + name, "picture \"" + name + "\" painter resized its buffer; not drawn");
            }
            if (painted) {
                // One translucent pixel is enough to let lower layers show, so HidesCanvas needs
                // them all solid.
                const bool opaque =
                    std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
                // The surface borrows the pixels, so the vector must outlive it; MakeTexture
                // copies them before both go.
                SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), src->width, src->height, 32,
                                                                src->width * 4, SDL_PIXELFORMAT_ARGB8888));
                if (s) t = MakeTexture(s.get(), true);
                // Set afterwards, because the assignment above replaces the whole texture record.
                t.opaque = opaque;
            }
        }
    } else {
        WarnOnce("pic:" + name, "picture \"" + name + "\" is not registered; not drawn");
    }
    auto& slot = _pictureCache[name] = std::move(t);
    return slot ? &slot : nullptr;
}

void SdlRenderer::Draw(const PictureCmd& c) {
    const engine::PictureDraw& d = c.d;
    if (Clipped() || Invisible(d.tint) || d.dst.w <= 0 || d.dst.h <= 0) return;
    const float amount = d.fill == engine::FillMethod::None ? 1.0f : engine::Clamp01(d.fillAmount);
    if (amount <= 0) return;
    const Texture* t = Picture(d.picture);
    if (!t) return;
    SDL_Texture* tex = Tex(*t);
    const SDL_Color tint = ToSdl(d.tint);

    // The picture's box in output pixels; emoji keep their aspect inside it.
    SDL_FRect box{_viewport.X(d.dst.x), _viewport.Y(d.dst.y), d.dst.w * _viewport.scale, d.dst.h * _viewport.scale};
    if (engine::PictureRegistry::IsEmoji(d.picture) && t->w != t->h) {
        // The smaller ratio fits the emoji in: a 160 x 80 image in a 100 x 100 box gets 0.625,
        // becoming 100 x 50 with 25 free above and below.
        const float k = std::min(box.w / static_cast<float>(t->w), box.h / static_cast<float>(t->h));
        const float w = t->w * k, h = t->h * k;
        box = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    }
    // Taken from the full box, before fills and trimming shrink it, so a partly filled picture
    // turns about the same point.
    const SDL_FPoint centre{box.x + box.w / 2, box.y + box.h / 2};

    if (d.fill == engine::FillMethod::Radial360 && amount < 1) {
        // A fan from the centre over the filled angle, in the picture's own square.
        const float sweep = amount * 360.0f;
        std::vector<float> angles{0};
        // The fan needs a vertex at each corner it passes, or the triangles would cut the corner
        // off. Half full sweeps 180 degrees and gives 0, 45, 135 and 180, three triangles.
        for (float corner = 45; corner < sweep; corner += 90) angles.push_back(corner);
        angles.push_back(sweep);
        const double rot = d.rotation * std::numbers::pi / 180.0;
        const float cr = static_cast<float>(std::cos(rot)), sr = static_cast<float>(std::sin(rot));
        int texW = 1, texH = 1;
        // Texture coordinates are shares of the whole texture, which may be an atlas much larger
        // than the picture.
        SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
        auto vertex = [&](float u, float v) {
            // (u, v) in 0..1 over the picture, then rotated about the centre.
            const float px = (u - 0.5f) * box.w, py = (v - 0.5f) * box.h;
            // Mirrors the image but not the fan, so the gauge still fills in the same direction.
            const float tu = (t->src.x + (d.flipX ? 1 - u : u) * t->src.w) / static_cast<float>(texW);
            const float tv = (t->src.y + v * t->src.h) / static_cast<float>(texH);
            return SDL_Vertex{{centre.x + px * cr - py * sr, centre.y + px * sr + py * cr}, tint, {tu, tv}};
        };
        std::vector<SDL_Vertex> verts{vertex(0.5f, 0.5f)};
        for (float a : angles) {
            // Zero points up and angles grow clockwise, as y runs down; filling from the end goes
            // the other way round.
            const double rad = (d.fillFromEnd ? -a : a) * std::numbers::pi / 180.0;
            const float dx = static_cast<float>(std::sin(rad)), dy = static_cast<float>(-std::cos(rad));
            // Stretches the ray until its longer part is 0.5. At 45 degrees both parts reach it,
            // which is the top right corner (1, 0).
            const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));  // ray to the square's edge
            verts.push_back(vertex(0.5f + dx * k, 0.5f + dy * k));
        }
        std::vector<int> idx;
        // Each triangle takes the centre and two neighbouring rim points.
        for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        // The tint is already in the vertices.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(_r, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
        return;
    }

    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    // Straight fills cut the source in whole texels and the box by the same share.
    SDL_Rect src{0, 0, t->w, t->h};
    SDL_FRect dst = box;
    if (d.fill == engine::FillMethod::Horizontal && amount < 1) {
        // At least one texel, so a barely filled gauge still shows a sliver.
        src.w = std::max(1, Round(t->w * amount));
        // Taken from the rounded texels, not from amount, so the image is not stretched: 0.333 of
        // 100 texels is 33, and the box is cut to 0.33.
        const float share = static_cast<float>(src.w) / static_cast<float>(t->w);
        if (d.fillFromEnd) src.x = t->w - src.w;
        dst.w = box.w * share;
        if (d.fillFromEnd) dst.x = box.x + box.w - dst.w;
    } else if (d.fill == engine::FillMethod::Vertical && amount < 1) {
        src.h = std::max(1, Round(t->h * amount));
        const float share = static_cast<float>(src.h) / static_cast<float>(t->h);
        if (!d.fillFromEnd) src.y = t->h - src.h;  // from the bottom unless asked from the top
        dst.h = box.h * share;
        if (!d.fillFromEnd) dst.y = box.y + box.h - dst.h;
    }
    // With 100 texels, a cut of the first 30 becomes one of the last 30, which mirroring then
    // brings to the same side of the box.
    if (d.flipX) src.x = t->w - src.x - src.w;  // the mirrored picture shows the other end
    if (!CutToInk(*t, src, dst, d.flipX)) return;
    // Until here src counted from the picture's own corner, as the ink box does; this moves it to
    // the picture's place in the texture.
    src.x += t->src.x;
    src.y += t->src.y;
    if (d.rotation == 0 && !d.flipX) {
        SDL_RenderCopyF(_r, tex, &src, &dst);
    } else {
        // SDL measures the pivot from the corner of dst, which cutting may have moved away from
        // the corner of the full box.
        const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
        SDL_RenderCopyExF(_r, tex, &src, &dst, d.rotation, &pivot, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// Shrinks source and target together to the part with ink, so clear margins cost no drawing. False
// means that no ink is left to draw.
bool SdlRenderer::CutToInk(const Texture& t, SDL_Rect& src, SDL_FRect& dst, bool flip) const {
    if (!_trim) return true;
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&src, &t.ink, &cut)) return false;
    if (cut.w == src.w && cut.h == src.h) return true;
    // Output pixels per texel, taken before the cut so that the image keeps its scale and place.
    const float kx = dst.w / static_cast<float>(src.w), ky = dst.h / static_cast<float>(src.h);
    // Mirrored, the right margin of the source appears on the left. With ink at 20 to 70 of 100
    // texels and two pixels per texel, the target moves by 40 pixels, or by 60 when flipped.
    const int left = flip ? (src.x + src.w) - (cut.x + cut.w) : cut.x - src.x;
    dst = {dst.x + static_cast<float>(left) * kx, dst.y + static_cast<float>(cut.y - src.y) * ky,
           static_cast<float>(cut.w) * kx, static_cast<float>(cut.h) * ky};
    src = cut;
    return true;
}

// ------------------------------------------------------------ 5. text

bool SdlRenderer::EvictOneTextLine() {
    if (_textOrder.empty()) return false;
    auto victim = _text.find(_textOrder.back());
    // The list is ordered by last use, so when its final line belongs to this frame the others do
    // too, and callers stop evicting.
    if (victim == _text.end() || victim->second.lastFrame == _frameNo) return false;  // drawn this frame: keep
    // Pieces may sit in the atlas, and their slots must be returned before the line is erased.
    for (auto& p : victim->second.pieces) Release(p.tex);
    _textBytes -= victim->second.bytes;
    _text.erase(victim);
    _textOrder.pop_back();
    return true;
}

const SdlRenderer::TextLine* SdlRenderer::Line(const engine::TextRun& run, int px) {
    // The key holds what shapes the glyphs; colour is left out because it is applied when drawing,
    // so one line serves all colours.
    std::string key = run.language;
    key += '\x1f';
    // Size and style in one number: 20 pixels bold is 81, and the two low bits cannot mix with the
    // size.
    key += std::to_string(px * 4 + (run.bold ? 1 : 0) + (run.italic ? 2 : 0));
    key += '\x1f';
    key += run.utf8;
    if (auto it = _text.find(key); it != _text.end()) {
        // Moves the entry to the front without copying it, so the iterator stored in the line
        // stays valid.
        _textOrder.splice(_textOrder.begin(), _textOrder, it->second.lru);
        it->second.lastFrame = _frameNo;
        return &it->second;
    }
    const ShapedLine shaped = _fonts.Shape(run.utf8, px, run.bold, run.italic, run.language);
    TextLine line;
    line.lastFrame = _frameNo;
    for (const TextPiece& p : shaped.pieces) {
        SurfacePtr s = _fonts.Render(p, px);
        // A piece that cannot be rendered is left out and the rest of the line is still drawn.
        if (!s) continue;
        TextPieceTex piece;
        piece.tex = MakeTexture(s.get(), true);
        if (!piece.tex) continue;
        piece.dx = p.x;
        // Lines the pieces up on one baseline: with a line ascent of 30, a piece with an ascent of
        // 22 starts 8 pixels lower.
        piece.dy = shaped.ascent - p.ascent;
        // Some glyph images are not made at the wanted size; the drawn size is scaled while the
        // texture keeps its own.
        piece.w = Round(s->w * p.scale);
        piece.h = Round(s->h * p.scale);
        piece.colour = p.colour;
        line.bytes += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        line.pieces.push_back(std::move(piece));
    }
    // Comes before the line is stored, because the line carries the iterator to its place in the
    // list.
    _textOrder.push_front(key);
    line.lru = _textOrder.begin();
    _textBytes += line.bytes;
    auto [it, inserted] = _text.emplace(std::move(key), std::move(line));
    (void)inserted;
    // Least recently drawn lines go first; lines of this frame always stay.
    while ((_textBytes > kMaxTextBytes || _text.size() > kMaxTextLines) && EvictOneTextLine()) {
    }
    // Still valid after the eviction, because this line bears the current frame number.
    return &it->second;
}

void SdlRenderer::Draw(const TextCmd& c) {
    const engine::TextRun& run = c.t;
    if (Clipped() || Invisible(run.color) || run.utf8.empty() || run.size <= 0) return;
    const int px = Round(run.size * _viewport.scale);
    if (px < 1) return;
    const TextLine* line = Line(run, px);
    // A whole-pixel origin keeps the glyphs sharp, and it is the one Bounds uses.
    const int x = Round(_viewport.X(run.origin.x)), y = Round(_viewport.Y(run.origin.y));
    const SDL_Color col = ToSdl(run.color);
    for (const TextPieceTex& p : line->pieces) {
        SDL_Texture* tex = Tex(p.tex);
        // Colour glyphs such as emoji keep their own colours and take just the opacity from the
        // run.
        if (p.colour)
            SDL_SetTextureColorMod(tex, 255, 255, 255);
        else
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_Rect src{0, 0, p.tex.w, p.tex.h};
        SDL_FRect dst{static_cast<float>(x + p.dx), static_cast<float>(y + p.dy), static_cast<float>(p.w),
                      static_cast<float>(p.h)};
        // A piece without ink, such as a blank, is passed over and the next one is tried.
        if (!CutToInk(p.tex, src, dst, false)) continue;
        src.x += p.tex.src.x;
        src.y += p.tex.src.y;
        SDL_RenderCopyF(_r, tex, &src, &dst);
    }
}

void SdlRenderer::WarnOnce(const std::string& key, const std::string& line) {
    // emplace reports true just the first time a key is seen, so a problem that returns every
    // frame is logged once. Keys with a picture's name give each picture its own warning.
    if (_warned.emplace(key, true).second) engine::Log::Warning(line);
}

}  // namespace desktop
