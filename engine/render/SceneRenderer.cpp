// The scene render walk. Sections: world, canvases, Gui.
#include "engine/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TrailRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

const Rect kCanvasRect{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};

// The comparisons are strict, so rects that only share an edge do not overlap: with a = {0, 0, 10,
// 10} and b = {10, 0, 5, 5} the second test is 10 < 10, which fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// ---------------------------------------------------------------- world

// Every Selectable's tint, keyed by its target graphic (which may sit anywhere in its canvas).
using Tints = std::unordered_map<const Graphic*, Color>;

// A disabled Selectable adds no entry, so its target keeps its plain colour. When two Selectables
// share a target, the one visited last wins. Inactive children are skipped with everything below
// them; the active state of o itself is left to the caller.
void CollectTints(UiSystem& ui, const GameObject& o, bool subtree, Tints& out) {
    for (auto& c : o.components())
        if ((ui.KindOf(*c) & kUiSelectable) && c->enabled()) {
            const auto& s = static_cast<const Selectable&>(*c);
            if (const Graphic* g = s.Target()) out[g] = s.CurrentTint();
        }
    if (subtree)
        for (auto& ch : o.children())
            if (ch->activeSelf()) CollectTints(ui, *ch, true, out);
}

// A world sprite or world-space trail.
bool DrawnInWorld(UiSystem& ui, const Component& c) {
    const uint32_t k = ui.KindOf(c);
    if (!c.enabled()) return false;
    if (k & kUiSprite) return true;
    return (k & kUiTrail) && static_cast<const TrailRenderer&>(c).space == TrailRenderer::Space::World;
}

void DrawWorld(IRenderer& r, const Camera* cam, UiSystem& ui, const std::vector<WorldEntry>& world) {
    if (!cam) {
        // Without a camera the scan stops at the first thing that would have been drawn, so a
        // scene made of canvases alone gives no warning.
        for (auto& e : world)
            for (auto& c : e.object->components())
                if (DrawnInWorld(ui, *c)) {
                    ui.WarnOnce("no-camera", "world sprites are not drawn: the scene has no active Camera");
                    return;
                }
        return;
    }
    for (auto& e : world)
        for (auto& c : e.object->components()) {
            if (!DrawnInWorld(ui, *c)) continue;
            if (ui.KindOf(*c) & kUiTrail) {
                const auto& t = static_cast<const TrailRenderer&>(*c);
                auto pts = t.CanvasPoints(cam);
                if (pts.size() >= 2) r.DrawPolyline(pts, t.CanvasWidth(cam), t.color);
                continue;
            }
            const auto& s = static_cast<const SpriteRenderer&>(*c);
            const Rect dst = s.CanvasRect(*cam);
            if (s.color.a <= 0 || !Overlap(dst, kCanvasRect)) continue;
            // A sprite without a picture becomes a plain rectangle; rotation and flipX do not
            // apply to it.
            if (s.picture.empty()) {
                r.FillRect(dst, s.color, 0);
                continue;
            }
            PictureDraw d;
            d.picture = s.picture;
            d.dst = dst;
            d.tint = s.color;
            d.rotation = -s.gameObject().rotation();
            d.flipX = s.flipX;
            r.DrawPicture(d);
        }
}

// ---------------------------------------------------------------- canvases

void DrawCanvas(Canvas& canvas, IRenderer& r, UiSystem& ui, const Camera* cam,
                const Tints& selectableTints) {
    // Holds one entry per entered node, telling leave whether that node pushed a clip. The early
    // returns of enter add no entry, so leave must run only for nodes where enter returned true;
    // otherwise clips and nodes would fall out of step.
    std::vector<bool> pushed;
    auto enter = [&](const UiNode& n) {
        if (n.group.alpha <= 0) return false;
        if (n.clip && (n.clip->w <= 0 || n.clip->h <= 0)) return false;
        bool clips = false;
        for (auto& c : n.obj.components()) {
            const uint32_t k = ui.KindOf(*c);
            if (!k || !c->enabled()) continue;
            // Noted before the culling below, whose continue would otherwise lose the clip of a
            // component that is both.
            if (k & (kUiMask | kUiScroll)) clips = true;
            if (k & kUiGraphic) {
                const auto* g = static_cast<const Graphic*>(c.get());
                // Only images are culled by their layout rect, against the inherited clip or else
                // the whole canvas. Other graphics are drawn whatever their rect.
                if ((k & kUiImage) && !Overlap(n.layout.World(), n.clip ? *n.clip : kCanvasRect)) continue;
                Color tint{1, 1, 1, n.group.alpha};
                if (!selectableTints.empty())
                    if (auto it = selectableTints.find(g); it != selectableTints.end()) tint = Tint(tint, it->second);
                DrawContext ctx{r, ui, n.layout, tint};
                g->Draw(ctx);
            } else if (k & kUiTrail) {
                const auto* t = static_cast<const TrailRenderer*>(c.get());
                if (t->space != TrailRenderer::Space::Canvas) continue;
                auto pts = t->CanvasPoints(cam);
                if (pts.size() >= 2) r.DrawPolyline(pts, t->CanvasWidth(cam), WithAlpha(t->color, n.group.alpha));
            }
        }
        // The clip is pushed after the node's own components are drawn, so it cuts the children
        // and not the node itself. It stays in force until leave pops it.
        std::optional<Rect> clip;
        if (clips) clip = ClipRectOf(ui, n.obj, n.layout);
        if (clip) r.PushClip(*clip);
        pushed.push_back(clip.has_value());
        return true;
    };
    auto leave = [&](const UiNode&) {
        if (pushed.back()) r.PopClip();
        pushed.pop_back();
    };
    WalkUi(ui, canvas.gameObject(), CanvasLayout(), GroupState{}, std::nullopt, enter, leave);
}

// ---------------------------------------------------------------- Gui

void DrawGui(Engine& engine, IRenderer& r, UiSystem& ui) {
    auto* gui = engine.TryGet<Gui>();
    if (!gui) return;
    auto& m = ui.measurer();
    for (auto& b : gui->Buttons()) {
        if (!b.drawn) continue;
        r.FillRect(b.rect, gui->IsPressed(b) ? gui->pressedColor : gui->buttonColor, 12);
        if (b.label.empty()) continue;
        TextRun run;
        run.utf8 = b.label;
        run.size = gui->fontSize;
        run.color = gui->labelColor;
        // Measured with the same size and language the run is drawn with, or the label would sit
        // off centre. For a button at x 100, 200 wide, a label 80 wide starts at 100 + (200 - 80)
        // / 2 = 160; one 240 wide starts at 80 and sticks out 20 on both sides.
        const float w = m.Width(b.label, run.size, false, false, run.language);
        const float h = m.LineHeight(run.size, run.language);
        run.origin = {b.rect.x + (b.rect.w - w) / 2, b.rect.y + (b.rect.h - h) / 2};
        r.DrawText(run);
    }
}

}  // namespace

// Layers are painted in call order, later ones over earlier ones, all between Begin and End. A
// missing camera costs only the background colour and the world pass; canvases and Gui buttons are
// still drawn.
void RenderScene(Engine& engine, IRenderer& renderer) {
    auto& ui = engine.Get<UiSystem>();
    const Camera* cam = Camera::Main(engine);
    renderer.Begin(cam ? cam->backgroundColor : Color::Black());
    const SceneOrder order = SceneDrawOrder(engine);
    Tints tints;
    // Tints are complete before any canvas is drawn, since a Selectable may come later in the walk
    // than the graphic it tints. World entries are taken object by object, without their children;
    // a canvas is searched through its whole tree.
    for (auto& e : order.world) CollectTints(ui, *e.object, false, tints);
    for (auto* canvas : order.canvases) CollectTints(ui, canvas->gameObject(), true, tints);
    DrawWorld(renderer, cam, ui, order.world);
    for (auto* canvas : order.canvases) DrawCanvas(*canvas, renderer, ui, cam, tints);

    DrawGui(engine, renderer, ui);
    renderer.End();
}

}  // namespace engine
