// The scene render walk. Sections: world, canvases, Gui.
#include "engine/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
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

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// ---------------------------------------------------------------- world

struct WorldItem {
    int order;
    const SpriteRenderer* sprite;
    const TrailRenderer* trail;
};

// One pass over the hierarchy: world sprites and trails in hierarchy order, and every
// Selectable (whose tint goes to a target graphic that may sit anywhere in its canvas).
struct Prepass {
    std::vector<WorldItem> world;
    std::unordered_map<const Graphic*, Color> tints;
};

void Collect(UiSystem& ui, const GameObject& o, bool inCanvas, Prepass& out) {
    if (!o.activeSelf()) return;
    uint32_t all = 0;
    for (auto& c : o.components()) all |= ui.KindOf(*c);
    inCanvas = inCanvas || (all & kUiCanvas);
    if (all & (kUiSprite | kUiTrail | kUiSelectable)) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            const uint32_t k = ui.KindOf(*c);
            if ((k & kUiSelectable)) {
                const auto* s = static_cast<const Selectable*>(c.get());
                if (const Graphic* g = s->Target()) out.tints[g] = s->CurrentTint();
            }
            if (inCanvas) continue;
            if (k & kUiSprite) {
                const auto* s = static_cast<const SpriteRenderer*>(c.get());
                out.world.push_back({s->sortingOrder, s, nullptr});
            } else if (k & kUiTrail) {
                const auto* t = static_cast<const TrailRenderer*>(c.get());
                if (t->space == TrailRenderer::Space::World) out.world.push_back({t->sortingOrder, nullptr, t});
            }
        }
    }
    for (auto& ch : o.children()) Collect(ui, *ch, inCanvas, out);
}

void DrawWorld(IRenderer& r, const Camera* cam, UiSystem& ui, std::vector<WorldItem>& items) {
    if (items.empty()) return;
    if (!cam) {
        ui.WarnOnce("no-camera", "world sprites are not drawn: the scene has no active Camera");
        return;
    }
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    for (auto& it : items) {
        if (it.trail) {
            auto pts = it.trail->CanvasPoints(cam);
            if (pts.size() >= 2) r.DrawPolyline(pts, it.trail->CanvasWidth(cam), it.trail->color);
            continue;
        }
        const SpriteRenderer& s = *it.sprite;
        const Rect dst = s.CanvasRect(*cam);
        if (s.color.a <= 0 || !Overlap(dst, kCanvasRect)) continue;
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
                const std::unordered_map<const Graphic*, Color>& selectableTints) {
    std::vector<bool> pushed;
    auto enter = [&](const UiNode& n) {
        if (n.group.alpha <= 0) return false;
        if (n.clip && (n.clip->w <= 0 || n.clip->h <= 0)) return false;
        bool clips = false;
        for (auto& c : n.obj.components()) {
            const uint32_t k = ui.KindOf(*c);
            if (!k || !c->enabled()) continue;
            if (k & (kUiMask | kUiScroll)) clips = true;
            if (k & kUiGraphic) {
                const auto* g = static_cast<const Graphic*>(c.get());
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
        const float w = m.Width(b.label, run.size, false, false, run.language);
        const float h = m.LineHeight(run.size, run.language);
        run.origin = {b.rect.x + (b.rect.w - w) / 2, b.rect.y + (b.rect.h - h) / 2};
        r.DrawText(run);
    }
}

}  // namespace

void RenderScene(Engine& engine, IRenderer& renderer) {
    auto& ui = engine.Get<UiSystem>();
    const Camera* cam = Camera::Main(engine);
    renderer.Begin(cam ? cam->backgroundColor : Color::Black());
    Prepass pre;
    for (auto* root : engine.Roots()) Collect(ui, *root, false, pre);
    DrawWorld(renderer, cam, ui, pre.world);
    for (auto* canvas : CanvasesInDrawOrder(engine)) DrawCanvas(*canvas, renderer, ui, cam, pre.tints);

    DrawGui(engine, renderer, ui);
    renderer.End();
}

}  // namespace engine
