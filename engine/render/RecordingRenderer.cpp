/*
 * Turns each drawing call into a DrawCall appended to _calls, so a frame can be inspected
 * afterwards in draw order. Every recording method goes through Add, which stamps the call with
 * the clip on top of _clips. Begin empties both lists, so results of Of, FindPicture and FindText
 * must be used before the next frame is recorded.
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
Rect IntersectRects(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that do not meet get a zero size instead of a negative one: x spans 0 to 100 and 150
    // to 200 give x0 = 150, x1 = 100 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// The returned reference is good only until the next Add, which may move the vector's storage.
DrawCall& RecordingRenderer::Add(DrawCall::Kind kind) {
    DrawCall& c = _calls.emplace_back();
    c.kind = kind;
    c.clip = _clips.empty() ? Rect{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)} : _clips.back();
    return c;
}

void RecordingRenderer::Begin(Color clear) {
    _calls.clear();
    // Must come before Add, so that a clip left from the last frame does not mark the Begin call.
    _clips.clear();
    ++_frames;
    Add(DrawCall::Kind::Begin).color = clear;
}

void RecordingRenderer::FillRect(const Rect& r, Color c, float cornerRadius) {
    auto& d = Add(DrawCall::Kind::FillRect);
    d.rect = r;
    d.color = c;
    d.cornerRadius = cornerRadius;
}

void RecordingRenderer::FillEllipse(const Rect& r, Color c) {
    auto& d = Add(DrawCall::Kind::FillEllipse);
    d.rect = r;
    d.color = c;
}

void RecordingRenderer::DrawPicture(const PictureDraw& p) {
    auto& d = Add(DrawCall::Kind::Picture);
    d.picture = p;
    // Copied out of the picture so that rect and color can be read the same way as for a filled
    // shape.
    d.rect = p.dst;
    d.color = p.tint;
}

void RecordingRenderer::DrawText(const TextRun& run) {
    auto& d = Add(DrawCall::Kind::Text);
    d.text = run;
    d.color = run.color;
}

void RecordingRenderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color c) {
    auto& d = Add(DrawCall::Kind::Polyline);
    d.points = points;
    d.width = width;
    d.color = c;
}

void RecordingRenderer::PushClip(const Rect& r) {
    // Recorded before the push, so its clip is the outer one and its rect is the one asked for,
    // not the intersection.
    auto& d = Add(DrawCall::Kind::PushClip);
    d.rect = r;
    _clips.push_back(_clips.empty() ? r : IntersectRects(_clips.back(), r));
}

void RecordingRenderer::PopClip() {
    if (_clips.empty()) {
        Log::Warning("RecordingRenderer: PopClip without PushClip ignored");
        return;
    }
    // Popped before recording, so the PopClip call also carries the outer clip.
    _clips.pop_back();
    Add(DrawCall::Kind::PopClip);
}

void RecordingRenderer::End() {
    if (!_clips.empty()) Log::Warningf("RecordingRenderer: frame ended with {} clip(s) still pushed", _clips.size());
    Add(DrawCall::Kind::End);
}

std::vector<const DrawCall*> RecordingRenderer::Of(DrawCall::Kind kind) const {
    std::vector<const DrawCall*> out;
    for (auto& c : _calls)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// The name must match exactly, while IndexOfText accepts any part of the text. Comparing two
// indices tells which was drawn first.
int RecordingRenderer::IndexOfPicture(std::string_view name) const {
    for (size_t i = 0; i < _calls.size(); ++i)
        if (_calls[i].kind == DrawCall::Kind::Picture && _calls[i].picture.picture == name) return static_cast<int>(i);
    return -1;
}

int RecordingRenderer::IndexOfText(std::string_view fragment) const {
    for (size_t i = 0; i < _calls.size(); ++i)
        if (_calls[i].kind == DrawCall::Kind::Text && _calls[i].text.utf8.find(fragment) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

const DrawCall* RecordingRenderer::FindPicture(std::string_view name) const {
    const int i = IndexOfPicture(name);
    return i < 0 ? nullptr : &_calls[static_cast<size_t>(i)];
}

const DrawCall* RecordingRenderer::FindText(std::string_view fragment) const {
    const int i = IndexOfText(fragment);
    return i < 0 ? nullptr : &_calls[static_cast<size_t>(i)];
}

}  // namespace engine
