/*
 * Builds small scenes on a canvas, plays pointer gestures or lets frames pass, and checks the
 * outcome, from layout and hit order through clicks, drags and scrolling to text, Gui buttons,
 * world objects and animator states. The fixture supplies the engine and a root canvas, Node and
 * MakeButton add objects, and Tap and Stroke turn points into input with a frame after each step.
 * Listeners append to vectors local to the test, which it then compares with the expected
 * sequence. Those vectors are captured by reference, so gestures must run while they are in scope.
 * Layout and text queries are read directly, without running a frame.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Allows a hundredth of a pixel for float rounding; the text names the table row that failed.
void ExpectRect(const Rect& want, const Rect& got, const std::string& what) {
    EXPECT_NEAR(want.x, got.x, 0.01) << what;
    EXPECT_NEAR(want.y, got.y, 0.01) << what;
    EXPECT_NEAR(want.w, got.w, 0.01) << what;
    EXPECT_NEAR(want.h, got.h, 0.01) << what;
}

struct UiFixture : ::testing::Test {
    Engine engine;
    GameObject* canvas = nullptr;

    void SetUp() override {
        engine.Get<EventSystem>();
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    GameObject& Node(const char* name, GameObject* parent, Rect r) {
        auto& o = engine.CreateObject(name, parent ? parent : canvas);
        o.AddComponent<RectTransform>().SetRect(r.x, r.y, r.w, r.h);
        return o;
    }
    // The listener keeps a reference to clicks and the bare name pointer, so clicks must outlive
    // the taps and name should be a string literal. The Image gives the button an area the pointer
    // can hit.
    Button& MakeButton(const char* name, GameObject* parent, Rect r, std::vector<std::string>& clicks) {
        auto& o = Node(name, parent, r);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener(std::string("OnClick_") + name, [&clicks, name] { clicks.push_back(name); });
        return b;
    }
    // A single point means press and release at the same place, in two successive frames.
    void Tap(Vec2 p) { Stroke({p}); }
    // Press at the first point, move through the rest a frame each, release at the last.
    void Stroke(const std::vector<Vec2>& points) {
        // The list must hold at least one point, as front() of an empty vector is undefined.
        engine.input().PointerDown(points.front());
        Frames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            engine.input().PointerMove(points[i]);
            Frames(1);
        }
        // The pointer was already moved to this point in the loop, so the release adds no movement
        // of its own.
        engine.input().PointerUp(points.back());
        Frames(1);
    }
};

}  // namespace

TEST_F(UiFixture, NestedAnchorsPivotsAndScaleResolveToCanvasPixels) {
    auto& panel = engine.CreateObject("Panel", canvas);
    // The canvas centre is (540, 960); half of 600 by 400 taken off gives the corner (240, 760).
    panel.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {0, 0}, {600, 400});
    auto& inset = engine.CreateObject("Inset", &panel);
    inset.AddComponent<RectTransform>().Stretch(10, 10, 10, 10);
    auto& corner = engine.CreateObject("Corner", &panel);
    // Measured from the panel's far corner at (840, 1160). The offset of -20 puts the node's own
    // far corner at (820, 1140), and its size brings the near one to (720, 1090).
    corner.AddComponent<RectTransform>().SetAnchored({1, 1}, {-20, -20}, {100, 50});
    auto& leftHalf = engine.CreateObject("LeftHalf", &panel);
    auto& lh = leftHalf.AddComponent<RectTransform>();
    lh.anchorMin = {0, 0};
    lh.anchorMax = {0.5f, 1};
    // With a zero sizeDelta the anchors alone set the size: half the panel's width, 300, and its
    // full height, 400.
    lh.sizeDelta = {0, 0};
    auto& deep = engine.CreateObject("Deep", &corner);
    deep.AddComponent<RectTransform>().SetRect(10, 5, 20, 20);

    struct Case {
        GameObject* obj;
        Rect unscaled, halved;  // halved: the panel at 0.5 scale about its centre (540, 960)
    };
    const Case cases[] = {
        {&panel, {240, 760, 600, 400}, {390, 860, 300, 200}},
        {&inset, {250, 770, 580, 380}, {395, 865, 290, 190}},
        {&corner, {720, 1090, 100, 50}, {630, 1025, 50, 25}},
        {&leftHalf, {240, 760, 300, 400}, {390, 860, 150, 200}},
        {&deep, {730, 1095, 20, 20}, {635, 1027.5f, 10, 10}},
    };
    for (auto& c : cases) ExpectRect(c.unscaled, c.obj->GetComponent<RectTransform>()->WorldRect(), c.obj->name);
    // Each point moves halfway towards the panel's centre: the corner's x goes from 720 to 540 +
    // 180 / 2 = 630. No frame runs in between, so WorldRect has to reflect the new scale at once,
    // also for the grandchild Deep.
    panel.transform.localScale = {0.5f, 0.5f, 1};
    for (auto& c : cases) ExpectRect(c.halved, c.obj->GetComponent<RectTransform>()->WorldRect(), c.obj->name + " scaled");
}

TEST_F(UiFixture, OnlyTheTopMostInteractableTargetTakesAClick) {
    std::vector<std::string> clicks;
    MakeButton("Back", nullptr, {100, 100, 300, 300}, clicks);
    // Overlaps Back between 200 and 400 each way, so (250, 250) lies on both.
    auto& front = MakeButton("Front", nullptr, {200, 200, 300, 300}, clicks);
    auto& glass = Node("Glass", nullptr, {0, 0, 1080, 1920});
    glass.AddComponent<Image>().raycastTarget = false;  // drawn on top, lets the pointer through

    Tap({250, 250});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"})) << "the later sibling lies above";

    clicks.clear();
    // The group sits on the front button itself. It stops the click, but the button still covers
    // what lies behind it.
    front.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap({250, 250});
    EXPECT_TRUE(clicks.empty()) << "a locked group swallows the press instead of passing it below";
    EXPECT_FALSE(IsInteractable(front.gameObject()));

    clicks.clear();
    auto& overlay = engine.CreateObject("Overlay");
    // A second root canvas, drawn above the first one because of its order. Its button fills the
    // screen, so the tap at (150, 150), which would otherwise reach Back, ends here.
    overlay.AddComponent<Canvas>().sortingOrder = 1000;
    MakeButton("Close", &overlay, {0, 0, 1080, 1920}, clicks);
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close"})) << "a higher canvas is hit first";
    // Lists the hits from front to back. Glass is missing because it is no raycast target, while
    // Front is listed although its group is locked: being hit and reacting to it are separate
    // questions.
    auto hits = engine.Get<EventSystem>().HitTestAll({250, 250});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name, "Close");
    EXPECT_EQ(hits[1].object->name, "Front");
    EXPECT_EQ(hits[2].object->name, "Back");
}

TEST_F(UiFixture, ClickNeedsTheReleaseOverThePressedTarget) {
    std::vector<std::string> clicks;
    MakeButton("A", nullptr, {0, 0, 200, 200}, clicks);
    MakeButton("B", nullptr, {300, 0, 200, 200}, clicks);
    // Covers the middle of A, so a pointer at (60, 60) hits the text first and the press or
    // release has to be passed up to the button.
    auto& label = Node("Label", engine.Find("A"), {50, 50, 100, 100});
    label.AddComponent<Text>().text = "A";

    Stroke({{100, 100}, {100, 600}});
    EXPECT_TRUE(clicks.empty()) << "released over nothing";
    Stroke({{100, 100}, {400, 100}});
    EXPECT_TRUE(clicks.empty()) << "released over another button";
    // Leaving the button does not cancel the press. Only the place of the release decides, so
    // passing over B on the way does no harm.
    Stroke({{100, 100}, {400, 100}, {60, 60}});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << "back over the pressed one, on its child text";
}

TEST_F(UiFixture, DragBeginsPastTheThresholdAndEndsOnRelease) {
    std::vector<std::string> j;
    auto& pad = Node("Pad", nullptr, {0, 0, 500, 500});
    pad.AddComponent<Image>();
    auto& t = pad.AddComponent<EventTrigger>();
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerDown, "Down"}, {EventTriggerType::PointerUp, "Up"},
        {EventTriggerType::PointerClick, "Click"}, {EventTriggerType::BeginDrag, "Begin"},
        {EventTriggerType::Drag, "Drag"}, {EventTriggerType::EndDrag, "End"}};
    // Every listener writes its event name and the pointer's y, which is enough to tell the frames
    // of the stroke below apart.
    for (auto [type, name] : kinds)
        t.AddListener(type, std::string("OnPad_") + name, [&j, name = std::string(name)](PointerEventData& e) {
            j.push_back(name + "@" + std::to_string(static_cast<int>(e.position.y)));
        });
    std::vector<std::string> ops;
    t.CollectOperations(ops);
    // One operation for each of the six listeners added above.
    EXPECT_EQ(ops.size(), 6u);

    // The 5 pixel move stays below the threshold and sends nothing. The move to 130, 30 pixels
    // from the press, sends both Begin and Drag in one frame. The pad took the drag itself, so it
    // still gets its Click, and End comes last, after Up and Click.
    Stroke({{100, 100}, {100, 105}, {100, 130}, {100, 160}});
    EXPECT_EQ(j, (std::vector<std::string>{"Down@100", "Begin@130", "Drag@130", "Drag@160", "Up@160", "Click@160",
                                           "End@160"}));
}

TEST_F(UiFixture, TextWrapsByWordsAndReportsWordRectsAndPreferredHeight) {
    // Approximate measurer: 22 px per character at size 40, lines 48 px apart.
    auto& o = Node("Riddle", nullptr, {100, 200, 300, 500});
    auto& text = o.AddComponent<Text>();
    text.text = "Tap the <b></b>red portal, now!";
    text.fontSize = 40;

    // The first line holds "Tap the red", 11 characters or 242 px; adding " portal," would make
    // 418 px, more than the 300 available. Two lines of 48 give 96. The empty bold pair in the
    // text takes no room.
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 96) << "two lines";
    struct Case {
        const char* word;
        std::optional<Rect> rect;
    };
    // "red" starts after 8 characters, so at 100 + 8 * 22 = 276. "now" starts after the 8
    // characters of "portal, " on the second line and lands at the same x. Its quotes in the query
    // are ignored, yet the box is 4 characters wide, since the exclamation mark belongs to the
    // word as drawn. A word that does not occur gives nullopt.
    const Case cases[] = {
        {"Tap", Rect{100, 200, 66, 48}},
        {"red", Rect{276, 200, 66, 48}},
        {"portal", Rect{100, 248, 154, 48}},  // the box covers the word as drawn, comma included
        {"\"now\"", Rect{276, 248, 88, 48}},
        {"blue", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = text.WordRect(c.word);
        // Has to stop the test on a mismatch: the next line reads the expected rect whenever a
        // rect was found.
        ASSERT_EQ(got.has_value(), c.rect.has_value()) << c.word;
        if (got) ExpectRect(*c.rect, *got, c.word);
    }
    EXPECT_EQ(*text.VisibleText(), "Tap the red portal, now!");

    text.bestFit = true;
    text.text = "a riddle far too long to fit in one short line at all";
    // Leaves room for one 48 px line at size 40, while the text needs 53 * 22 = 1166 px in a width
    // of 300, so the font has to shrink.
    o.GetComponent<RectTransform>()->sizeDelta = {300, 48};
    const float fitted = text.EffectiveFontSize();
    EXPECT_LT(fitted, 40);
    float height = 0;
    // Word boxes are in canvas pixels and the node starts at y 200; taking that off gives how far
    // down the text reaches inside its rect.
    for (auto& w : text.Words()) height = std::max(height, w.rect.y + w.rect.h - 200);
    EXPECT_LE(height, 48.01f) << "best fit keeps every line inside the rect at size " << fitted;
}

TEST_F(UiFixture, RichTextBecomesOneRunPerStyledStretch) {
    auto& o = Node("Hint", nullptr, {0, 0, 1000, 100});
    auto& text = o.AddComponent<Text>();
    text.text = "Find <b>two</b> <color=#ff0000>red</color> keys <size=9>";
    struct Want {
        std::string utf8;
        float x;
        bool bold;
        Color color;
    };
    // A plain character is 22 px wide and a bold one 24: "Find " ends at 110, "two" adds 72 and
    // ends at 182, the space ends at 204 and "red" at 270. The space between the two tags is a run
    // of its own, because its style differs from both neighbours.
    const Want want[] = {
        {"Find ", 0, false, Color::Black()},
        {"two", 110, true, Color::Black()},
        {" ", 182, false, Color::Black()},
        {"red", 204, false, Color::Rgb(0xff0000)},
        {" keys <size=9>", 270, false, Color::Black()},  // a tag we do not know stays as text
    };
    auto runs = text.Runs();
    // Stops the test when the counts differ, because the loop below uses one index for both lists.
    ASSERT_EQ(runs.size(), std::size(want));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].utf8, want[i].utf8);
        EXPECT_NEAR(runs[i].origin.x, want[i].x, 0.01) << want[i].utf8;
        EXPECT_EQ(runs[i].bold, want[i].bold) << want[i].utf8;
        EXPECT_EQ(runs[i].color, want[i].color) << want[i].utf8;
    }
}

TEST_F(UiFixture, ScrollRectDragsItsContentWithinLimitsAndTakesTheDragFromButtons) {
    std::vector<std::string> clicks;
    auto& view = Node("List", nullptr, {0, 400, 600, 400});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    // The content is 1000 high in a view of 400, which leaves 600 px of travel, from anchored y 0
    // at the top to -600 at the bottom.
    auto& content = Node("Content", &view, {0, 0, 600, 1000});
    scroll.content = content.GetComponent<RectTransform>();
    MakeButton("Row", &content, {0, 100, 600, 100}, clicks);
    MakeButton("Below", &content, {0, 500, 600, 100}, clicks);
    auto& row = *engine.Find("Row");

    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    // Starts on the row, which lies at y 500 to 600, and moves up 300 px in two steps. The content
    // follows the full distance, so the part below the drag threshold is not lost, and the
    // position becomes 1 - 300 / 600 = 0.5. The row ends up at 200 to 300, above the view's top
    // edge at 400.
    Stroke({{300, 550}, {300, 400}, {300, 250}});
    EXPECT_TRUE(clicks.empty()) << "the drag went to the list, so the row does not click";
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, -300);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5, 1e-4);
    EXPECT_FALSE(IsVisible(row)) << "scrolled above the viewport";

    // Asks for 1600 px more, which would be -1900; the content stops at -600.
    Stroke({{300, 700}, {300, -900}});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, -600) << "clamped at the bottom";
    Stroke({{300, 500}, {300, 1900}});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, 0) << "clamped at the top";
    EXPECT_TRUE(IsVisible(row));

    EXPECT_FALSE(IsVisible(*engine.Find("Below")));
    // The button's own rect spans y 900 to 1000, so the tap would hit it if only the rect counted;
    // the view ends at 800.
    Tap({300, 950});
    EXPECT_TRUE(clicks.empty()) << "the row below the viewport is clipped away, so a tap there misses it";
    Tap({300, 550});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row"}));

    // Takes 1 for the top and 0 for the bottom, and moves the content at once, without a frame.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, -600);
}

TEST_F(UiFixture, GuiButtonIsTrueInTheReleaseFrameAndTakesThePressFirst) {
    // Notes the number of each frame in which Button returns true. OnGUI calls it every frame, so
    // this shows both how often and exactly when the click was reported.
    struct Overlay : Component {
        std::vector<uint64_t>* hits;
        explicit Overlay(std::vector<uint64_t>* h) : hits(h) {}
        void OnGUI() override {
            if (GetEngine().Get<Gui>().Button({0, 0, 400, 120}, "Skip", "OnClick_Skip"))
                hits->push_back(GetEngine().clock().frameCount());
        }
    };
    std::vector<uint64_t> hits;
    std::vector<std::string> clicks;
    MakeButton("Under", nullptr, {0, 0, 400, 400}, clicks);
    engine.CreateObject("Debug").AddComponent<Overlay>(&hits);
    // The Gui knows the button only once OnGUI has run, so a frame has to pass before the list is
    // read or the press is made.
    Frames(1);
    ASSERT_EQ(engine.Get<Gui>().Buttons().size(), 1u);
    EXPECT_EQ(engine.Get<Gui>().Buttons()[0].operation, "OnClick_Skip");

    engine.input().PointerDown({100, 60});
    Frames(1);
    EXPECT_TRUE(hits.empty());
    engine.input().PointerUp({120, 60});
    Frames(1);
    // One entry, equal to the current frame: the click is reported in the very frame that handles
    // the release, and in no other.
    EXPECT_EQ(hits, (std::vector<uint64_t>{engine.clock().frameCount()}));
    EXPECT_TRUE(clicks.empty()) << "the UI under the Gui button gets nothing";

    // Pressed on the Gui button and released over Under below it. Neither reacts: the Gui button
    // needs the release inside its rect, and Under did not get the press. The single entry checked
    // at the end confirms the latter.
    Stroke({{100, 60}, {100, 300}});
    EXPECT_EQ(hits.size(), 1u) << "released outside";
    Tap({100, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
}

TEST_F(UiFixture, WorldObjectsTakePressesWhereNoUiLiesAbove) {
    std::vector<std::string> clicks;
    auto& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().orthographicSize = 5;  // 192 px per unit, world origin at (540, 960)
    auto& gem = engine.CreateObject("Gem");
    gem.transform.localPosition = {1, 0, 0};
    // There is no sprite here, so the collider alone makes the gem hittable and gives ScreenRect
    // its extent: 0.5 units each way is 96 px around (732, 960).
    gem.AddComponent<CircleCollider2D>().radius = 0.5f;
    Vec2 pressedAt;
    gem.AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerClick, "OnGem", [&](PointerEventData& e) {
        clicks.push_back("Gem");
        pressedAt = e.worldPosition;
    });

    Tap({732, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Gem"}));
    // The way back from screen to world: (732 - 540) / 192 = 1.
    EXPECT_NEAR(pressedAt.x, 1, 1e-3);
    EXPECT_NEAR(pressedAt.y, 0, 1e-3);
    EXPECT_EQ(ScreenRect(gem), (Rect{636, 864, 192, 192}));

    clicks.clear();
    // Spans y 800 to 1200 and so covers the gem at y 960.
    MakeButton("Sheet", nullptr, {0, 800, 1080, 400}, clicks);
    Tap({732, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Sheet"})) << "the UI covers the world";
}

TEST_F(UiFixture, AnimatorPlaysNamedStatesInGameTimeAndReportsTheirEnd) {
    auto& door = engine.CreateObject("Door");
    auto& anim = door.AddComponent<Animator>();
    std::vector<float> progress;
    std::vector<std::string> ended;
    anim.AddState("Open", 0.5f, [&](float t) { progress.push_back(t); });
    // Loops and has no progress callback, so the animator must cope with an empty function.
    anim.AddState("Idle", 1, {}, true);
    // Starts the next state from inside the end notification, so Play has to work while the
    // animator is still reporting.
    anim.onStateEnd.Subscribe([&](const std::string& s) {
        ended.push_back(s);
        anim.Play("Idle");
    });
    anim.Play("Open");
    // 15 frames are 0.25 s, half of the 0.5 s state. The next 15 finish it, and the last progress
    // must be exactly 1, so that whatever it drives comes to rest in its final pose.
    Frames(15);
    EXPECT_NEAR(progress.back(), 0.5f, 1e-3);
    Frames(15);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(anim.currentState(), "Idle");
    // 1.5 s into a 1 s loop is the middle of the second pass, hence 0.5 and still playing.
    Frames(90);
    EXPECT_TRUE(anim.IsPlaying()) << "a looping state does not end";
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-3);
    // An unknown name changes nothing: the current state goes on, and no end is reported for it.
    anim.Play("Missing");
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UiFixture, AButtonThatIsNotInteractableGetsNoPressAndNoClick) {
    std::vector<std::string> clicks;
    Button& b = MakeButton("Off", nullptr, {0, 0, 400, 400}, clicks);
    b.interactable = false;
    // Press and release are fed by hand because the pressed state has to be read between them.
    engine.input().PointerDown({100, 100});
    Frames(1);
    EXPECT_FALSE(b.IsPressed());
    engine.input().PointerUp({100, 100});
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    // The refused press must leave nothing behind: once the flag is back, a plain tap gives
    // exactly one click.
    b.interactable = true;
    Tap({100, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Off"});
}

// The pad has no Button and so no interactable flag of its own; the only thing that can stop its
// EventTrigger is the group on the parent.
TEST_F(UiFixture, ALockedGroupKeepsEveryHandlerBelowItFromThePointer) {
    auto& panel = Node("Panel", nullptr, {0, 0, 500, 500});
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& pad = Node("Pad", &panel, {0, 0, 500, 500});
    pad.AddComponent<Image>();
    std::vector<std::string> heard;
    pad.AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerDown, "OnPad",
                                                 [&](PointerEventData&) { heard.push_back("down"); });
    group.interactable = false;
    Tap({100, 100});
    EXPECT_TRUE(heard.empty());
    // The press made while the group was locked is not delivered late: only the new tap is heard,
    // once.
    group.interactable = true;
    Tap({100, 100});
    EXPECT_EQ(heard, std::vector<std::string>{"down"});
}

// Pressing and dragging can belong to different objects: the press goes to the item, and the drag
// to the nearest object that listens for one, here the list above it.
TEST_F(UiFixture, ADragTakenByAParentLetsThePressedChildGoWithoutAClick) {
    // A scroll-like parent takes drags; the child only presses.
    std::vector<std::string> j;
    auto& list = Node("List", nullptr, {0, 0, 500, 500});
    list.AddComponent<Image>();
    list.AddComponent<EventTrigger>().AddListener(EventTriggerType::BeginDrag, "OnList_Begin",
                                                  [&](PointerEventData&) { j.push_back("list begin"); });
    auto& item = Node("Item", &list, {0, 0, 500, 100});
    item.AddComponent<Image>();
    auto& t = item.AddComponent<EventTrigger>();
    t.AddListener(EventTriggerType::PointerDown, "OnItem_Down", [&](PointerEventData&) { j.push_back("item down"); });
    t.AddListener(EventTriggerType::PointerUp, "OnItem_Up", [&](PointerEventData&) { j.push_back("item up"); });
    t.AddListener(EventTriggerType::PointerClick, "OnItem_Click", [&](PointerEventData&) { j.push_back("item click"); });
    // The stroke stays inside the item, which ends at y 100, so the release is over the pressed
    // object. The click is left out only because the list took the drag, and the item still gets
    // its up, so that it does not remain pressed.
    Stroke({{50, 50}, {50, 80}, {50, 90}});
    EXPECT_EQ(j, (std::vector<std::string>{"item down", "list begin", "item up"}));
}
