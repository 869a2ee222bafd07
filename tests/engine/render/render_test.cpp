/*
 * Builds small scenes in an Engine and renders them into a RecordingRenderer, whose list of draw
 * calls takes the place of a screen. The fixture supplies the camera, the event system and helpers
 * that make canvases and images. Each test runs engine.Frame before Render, so queued input has
 * reached the buttons by the time their graphics are recorded. Calls are then looked up by picture
 * or text and compared by order, rectangle, tint or clip.
 */
#include "engine/core/Engine.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct RenderFixture : ::testing::Test {
    Engine engine;
    RecordingRenderer rec;
    void SetUp() override {
        engine.Get<EventSystem>();
        auto& cam = engine.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        // Half the view height, so 10 units span the 1920 px canvas and one unit is 192 px. The
        // expected sprite rectangle below depends on it.
        cam.AddComponent<Camera>().orthographicSize = 5;
    }
    GameObject& CanvasAt(const char* name, int order) {
        auto& o = engine.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        return o;
    }
    Image& Picture(GameObject& parent, const char* name, const char* picture, Rect r) {
        auto& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().SetRect(r.x, r.y, r.w, r.h);
        auto& img = o.AddComponent<Image>();
        img.picture = picture;
        return img;
    }
    void Render() { RenderScene(engine, rec); }
};

}  // namespace

TEST_F(RenderFixture, WorldDrawsUnderCanvasesWhichDrawBySortingOrderThenGui) {
    // Draws from OnGUI, outside any canvas, so its button has to come out above even the canvas
    // with order 1000.
    struct Debug : Component {
        void OnGUI() override { GetEngine().Get<Gui>().Button({0, 1800, 300, 100}, "Next"); }
    };
    auto& front = engine.CreateObject("front");
    front.AddComponent<SpriteRenderer>().picture = "front";
    // The front sprite is created first but has the higher order, so drawing in creation order
    // would fail the test.
    front.GetComponent<SpriteRenderer>()->sortingOrder = 5;
    auto& back = engine.CreateObject("back");
    back.transform.localPosition = {1, 2, 0};
    back.AddComponent<SpriteRenderer>().picture = "back";
    back.GetComponent<SpriteRenderer>()->sortingOrder = -1;
    back.GetComponent<SpriteRenderer>()->flipX = true;

    // Also made ahead of the canvas it must cover: order 1000 here, 0 for the Hud.
    auto& overlay = CanvasAt("Overlay", 1000);
    Picture(overlay, "Close", "close", {980, 0, 100, 100});
    auto& hud = CanvasAt("Hud", 0);
    auto& gauge = Picture(hud, "Charge", "gauge", {40, 40, 200, 400});
    gauge.type = Image::Type::Filled;
    gauge.fillMethod = FillMethod::Vertical;
    gauge.fillAmount = 0.25f;
    // Origin 1 is what has to arrive in the draw call as fillFromEnd.
    gauge.fillOrigin = 1;
    auto& title = engine.CreateObject("Title", &hud);
    title.AddComponent<RectTransform>().SetRect(0, 0, 1080, 100);
    auto& text = title.AddComponent<Text>();
    text.text = "Play";
    text.alignment = TextAlign::MiddleCenter;
    engine.CreateObject("Debug").AddComponent<Debug>();
    engine.Frame(kFrame);
    Render();

    const int iBack = rec.IndexOfPicture("back"), iFront = rec.IndexOfPicture("front");
    const int iGauge = rec.IndexOfPicture("gauge"), iText = rec.IndexOfText("Play"), iClose = rec.IndexOfPicture("close");
    const int iGui = rec.IndexOfText("Next");
    EXPECT_EQ(rec.calls().front().kind, DrawCall::Kind::Begin);
    EXPECT_EQ(rec.calls().back().kind, DrawCall::Kind::End);
    // Starts from 0 because call 0 is Begin. The comparisons are strict, so no two lookups may
    // land on the same call.
    EXPECT_TRUE(0 < iBack && iBack < iFront && iFront < iGauge && iGauge < iText && iText < iClose && iClose < iGui)
        << iBack << " " << iFront << " " << iGauge << " " << iText << " " << iClose << " " << iGui;

    const auto& g = rec.calls()[static_cast<size_t>(iGauge)].picture;
    EXPECT_EQ(g.fill, FillMethod::Vertical);
    EXPECT_FLOAT_EQ(g.fillAmount, 0.25f);
    EXPECT_TRUE(g.fillFromEnd);
    const auto& b = rec.calls()[static_cast<size_t>(iBack)].picture;
    // The sprite at (1, 2) has its centre at x = 540 + 192 = 732 and y = 960 - 384 = 576. It is
    // 192 px square, so its top left corner lies 96 px back on both axes, at (636, 480).
    EXPECT_EQ(b.dst, (Rect{540 + 192 - 96, 960 - 384 - 96, 192, 192})) << "1 unit is 1920 / 10 px, y up";
    EXPECT_TRUE(b.flipX);
    const auto& t = rec.calls()[static_cast<size_t>(iText)].text;
    // The text measures 88 by 48 here, which puts its origin at (496, 26) in the 1080 by 100
    // rectangle.
    EXPECT_EQ(t.origin, (Vec2{(1080 - 88) / 2.0f, (100 - 48) / 2.0f})) << "centred in its rect";
}

TEST_F(RenderFixture, ButtonTintsAndGroupAlphaMultiplyIntoTheTargetGraphic) {
    auto& hud = CanvasAt("Hud", 0);
    auto& img = Picture(hud, "Play", "play", {0, 0, 500, 500});
    img.color = {1, 1, 1, 0.8f};
    auto& button = img.gameObject().AddComponent<Button>();
    hud.AddComponent<CanvasGroup>().alpha = 0.5f;

    struct Case {
        const char* state;
        bool interactable;
        bool held;
        Color want;
    };
    // Alphas multiply: 0.8 from the image and 0.5 from the group give 0.4, and the disabled tint
    // halves that to 0.2. Pressing darkens the colour but leaves alpha alone.
    const Case cases[] = {
        {"normal", true, false, {1, 1, 1, 0.4f}},
        {"pressed", true, true, {0.78f, 0.78f, 0.78f, 0.4f}},
        {"disabled", false, false, {0.78f, 0.78f, 0.78f, 0.2f}},
    };
    for (auto& c : cases) {
        button.interactable = c.interactable;
        // Inside the 500 by 500 image; the press takes effect in the Frame that follows.
        if (c.held) engine.input().PointerDown({250, 250});
        engine.Frame(kFrame);
        Render();
        const DrawCall* d = rec.FindPicture("play");
        ASSERT_NE(d, nullptr) << c.state;
        EXPECT_NEAR(d->picture.tint.r, c.want.r, 1e-4) << c.state;
        EXPECT_NEAR(d->picture.tint.a, c.want.a, 1e-4) << c.state;
        // Lets go and runs a frame, so that the next case does not start with the button pressed.
        if (c.held) {
            engine.input().PointerUp({250, 250});
            engine.Frame(kFrame);
        }
    }
}

TEST_F(RenderFixture, ScrollViewClipsItsContentAndSkipsWhatLiesOutside) {
    auto& hud = CanvasAt("Hud", 0);
    auto& list = Picture(hud, "List", "", {0, 400, 600, 400});
    auto& scroll = list.gameObject().AddComponent<ScrollRect>();
    auto& content = engine.CreateObject("Content", &list.gameObject());
    content.AddComponent<RectTransform>().SetRect(0, 0, 600, 2000);
    scroll.content = content.GetComponent<RectTransform>();
    // Rows are placed relative to the content, which starts at the list's top, y = 400. This one
    // covers 500 to 600, within the visible 400 to 800; the next starts at 1900 and must not be
    // drawn.
    Picture(content, "Inside", "row", {0, 100, 600, 100});
    Picture(content, "Outside", "far", {0, 1500, 600, 100});
    engine.Frame(kFrame);
    Render();

    // Index of the first PushClip, or -1 if there is none, which the assertion catches before the
    // index is used.
    const int push = [&] {
        for (size_t i = 0; i < rec.calls().size(); ++i)
            if (rec.calls()[i].kind == DrawCall::Kind::PushClip) return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(push, 0);
    EXPECT_EQ(rec.calls()[static_cast<size_t>(push)].rect, (Rect{0, 400, 600, 400}));
    const DrawCall* row = rec.FindPicture("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->clip, (Rect{0, 400, 600, 400}));
    EXPECT_EQ(rec.FindPicture("far"), nullptr);
    // A clip left open would also cut whatever is drawn after the list, so each push needs its
    // pop.
    EXPECT_EQ(rec.clipDepth(), 0u);
    EXPECT_EQ(rec.Of(DrawCall::Kind::PushClip).size(), rec.Of(DrawCall::Kind::PopClip).size());
}

TEST_F(RenderFixture, ANestedButtonTintsItsGraphicAndHiddenOrOffCanvasSpritesAreSkipped) {
    auto& hud = CanvasAt("Hud", 0);
    auto& panel = engine.CreateObject("Panel", &hud);
    // Panel and row both fill their parent, so the image stays at the canvas origin and the press
    // at (250, 250) hits it.
    panel.AddComponent<RectTransform>().Stretch();
    auto& row = engine.CreateObject("Row", &panel);
    row.AddComponent<RectTransform>().Stretch();
    auto& img = Picture(row, "Play", "deep", {0, 0, 500, 500});
    img.gameObject().AddComponent<Button>();
    engine.input().PointerDown({250, 250});
    engine.Frame(kFrame);
    Render();
    const DrawCall* d = rec.FindPicture("deep");
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->picture.tint.r, 0.78f, 1e-4) << "pressed tint two levels below the canvas";
    // Handled by the next Frame, further down.
    engine.input().PointerUp({250, 250});

    // The name serves as object name and as picture, so Find and FindPicture take the same key.
    auto sprite = [&](const char* name, Vec3 at, float alpha) {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = at;
        auto& s = o.AddComponent<SpriteRenderer>();
        s.picture = name;
        s.color.a = alpha;
    };
    sprite("shown", {0, 0, 0}, 1);
    sprite("clear", {0, 0, 0}, 0);
    // At 192 px a unit, x = 40 is 7680 px right of the centre of a canvas 1080 px wide.
    sprite("far", {40, 0, 0}, 1);  // wholly off the canvas
    sprite("off", {0, 0, 0}, 1);
    engine.Find("off")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    engine.Frame(kFrame);
    Render();
    // The control case: without it the three null checks would also pass if no sprite were drawn
    // at all.
    EXPECT_NE(rec.FindPicture("shown"), nullptr);
    EXPECT_EQ(rec.FindPicture("clear"), nullptr);
    EXPECT_EQ(rec.FindPicture("far"), nullptr);
    EXPECT_EQ(rec.FindPicture("off"), nullptr) << "a disabled sprite";
}
