#pragma once
// RecordingRenderer: an IRenderer that keeps the calls of the last frame as data (calls(), Of(), IndexOfPicture(), IndexOfText()) with the approximate measurer, for tests and benchmarks.
#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DrawCall {
    enum class Kind { Begin, FillRect, FillEllipse, Picture, Text, Polyline, PushClip, PopClip, End };
    Kind kind = Kind::Begin;
    Rect rect;            // FillRect, FillEllipse, PushClip
    Color color;          // Begin (clear), FillRect, FillEllipse, Polyline
    float cornerRadius = 0;
    PictureDraw picture;  // Picture
    TextRun text;         // Text
    std::vector<Vec2> points;  // Polyline
    float width = 0;           // Polyline
    Rect clip;            // the clip in effect when the call was made (the canvas when none)
};

class RecordingRenderer : public IRenderer {
public:
    // Begin starts a new recording: calls() holds one frame.
    void Begin(Color clear) override;
    void FillRect(const Rect& r, Color c, float cornerRadius = 0) override;
    void FillEllipse(const Rect& r, Color c) override;
    void DrawPicture(const PictureDraw& d) override;
    void DrawText(const TextRun& run) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color c) override;
    void PushClip(const Rect& r) override;
    // An unmatched PopClip is logged and ignored.
    void PopClip() override;
    void End() override;
    ITextMeasurer& measurer() override { return _measurer; }

    const std::vector<DrawCall>& calls() const { return _calls; }
    std::vector<const DrawCall*> Of(DrawCall::Kind kind) const;
    // Index in calls() of the first picture with that name / text run containing `fragment`; -1 if none.
    int IndexOfPicture(std::string_view name) const;
    int IndexOfText(std::string_view fragment) const;
    const DrawCall* FindPicture(std::string_view name) const;
    const DrawCall* FindText(std::string_view fragment) const;
    int frames() const { return _frames; }
    size_t clipDepth() const { return _clips.size(); }

private:
    DrawCall& Add(DrawCall::Kind kind);
    ApproxTextMeasurer _measurer;
    std::vector<DrawCall> _calls;
    std::vector<Rect> _clips;
    int _frames = 0;
};

}  // namespace engine
