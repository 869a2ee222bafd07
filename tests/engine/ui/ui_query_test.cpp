// What automation sees of an object: where it is visible, and whether it takes the pointer.
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TrailRenderer.h"
#include "engine/ui/UiQuery.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace engine;

namespace {

// One engine with a root canvas; each case of a table builds its own.
struct Scene {
    Engine engine;
    // Set by the constructor and valid as long as the engine above; Node uses it as the default
    // parent.
    GameObject* canvas = nullptr;

    Scene() {
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Passing null for the parent puts the node on the root canvas. The rect is an offset from the
    // parent's top left corner: {150, 150} under a parent at {100, 100} lies at {250, 250}.
    GameObject& Node(const char* name, GameObject* parent, Rect r) {
        auto& o = engine.CreateObject(name, parent ? parent : canvas);
        o.AddComponent<RectTransform>().SetRect(r.x, r.y, r.w, r.h);
        return o;
    }
};

// Tests that need a single scene use the inherited engine and Node; the table tests leave these
// idle and build a Scene per row, so masks and groups cannot leak from one row to the next.
struct QueryFixture : ::testing::Test, Scene {};

// Holds the three queries to one answer, where nullopt means that nothing of the object shows. It
// does not suit an object whose pictures are switched off, since VisibleRect still gives the place
// of such an object while IsVisible is false.
void ExpectVisibleAt(const GameObject& o, std::optional<Rect> want, const std::string& what) {
    const Visibility v = VisibilityOf(o);
    EXPECT_EQ(v.rect, want) << what;
    EXPECT_EQ(VisibleRect(o), want) << what;
    EXPECT_EQ(IsVisible(o), want.has_value()) << what;
}

// What remains visible is the object's rect cut by the 1080 by 1920 canvas and by each RectMask2D
// above it.
TEST_F(QueryFixture, ClippingByMasksAboveAndByTheCanvasEdge) {
    struct Case {
        const char* what;
        std::function<GameObject&(Scene&)> build;
        std::optional<Rect> visible;
    };
    const Case cases[] = {
        {"inside the canvas, nothing above clips", [](Scene& f) -> GameObject& {
             return f.Node("C", nullptr, {100, 200, 300, 40});
         }, Rect{100, 200, 300, 40}},
        {"partly past the canvas's right edge", [](Scene& f) -> GameObject& {
             // Reaches from x 1000 to 1200 while the canvas ends at 1080, so 80 pixels are left.
             return f.Node("C", nullptr, {1000, 0, 200, 100});
         }, Rect{1000, 0, 80, 100}},
        {"cut by the mask of its parent", [](Scene& f) -> GameObject& {
             auto& p = f.Node("P", nullptr, {100, 100, 200, 200});
             p.AddComponent<RectMask2D>();
             // Lies at 250 to 350 each way, and the mask ends at 300, which leaves 50 by 50.
             return f.Node("C", &p, {150, 150, 100, 100});
         }, Rect{250, 250, 50, 50}},
        {"cut by a mask two levels up", [](Scene& f) -> GameObject& {
             auto& p = f.Node("P", nullptr, {100, 100, 200, 200});
             p.AddComponent<RectMask2D>();
             // Carries no mask and reaches beyond P, so the cut can only come from P: the search
             // has to go on past the direct parent.
             auto& q = f.Node("Q", &p, {0, 0, 400, 400});
             return f.Node("C", &q, {150, 150, 100, 100});
         }, Rect{250, 250, 50, 50}},
        {"wholly outside its parent's mask", [](Scene& f) -> GameObject& {
             auto& p = f.Node("P", nullptr, {100, 100, 200, 200});
             p.AddComponent<RectMask2D>();
             // Starts at x 400, past the mask's right edge at 300, so there is no overlap and the
             // result is nullopt, not an empty rect.
             return f.Node("C", &p, {300, 0, 50, 50});
         }, std::nullopt},
        {"under a nested canvas, cut by a mask above that canvas", [](Scene& f) -> GameObject& {
             auto& p = f.Node("P", nullptr, {100, 100, 200, 200});
             p.AddComponent<RectMask2D>();
             auto& nested = f.Node("Nested", &p, {0, 0, 10, 10});
             nested.AddComponent<Canvas>();  // lays its children out on the whole canvas again
             // Measured from the canvas corner, not from the 10 by 10 node above, this covers 0 to
             // 500. P's mask, at 100 to 300, still applies across the nested canvas.
             return f.Node("C", &nested, {0, 0, 500, 500});
         }, Rect{100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        Scene f;
        ExpectVisibleAt(c.build(f), c.visible, c.what);
    }
}

TEST_F(QueryFixture, GroupsAndSelectablesDecideWhetherAVisibleObjectTakesThePointer) {
    // The last two columns are the expected results, the others the setup. They are kept apart
    // because an object can be in plain sight and still refuse the pointer.
    struct Case {
        const char* what;
        float alpha;
        bool groupInteractable, blocksRaycasts;
        bool buttonInteractable, buttonEnabled;
        bool visible, interactable;
    };
    const Case cases[] = {
        {"an open group", 1, true, true, true, true, true, true},
        {"a group faded to nothing hides it", 0, true, true, true, true, false, false},
        {"a locked group", 1, false, true, true, true, true, false},
        {"a group letting the pointer through", 1, true, false, true, true, true, false},
        {"a button that is not interactable", 1, true, true, false, true, true, false},
        {"a switched-off button does not count", 1, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        Scene f;
        auto& group = f.Node("Group", nullptr, {0, 0, 1080, 1920});
        auto& g = group.AddComponent<CanvasGroup>();
        g.alpha = c.alpha;
        g.interactable = c.groupInteractable;
        g.blocksRaycasts = c.blocksRaycasts;
        auto& o = f.Node("Button", &group, {10, 10, 100, 100});
        auto& b = o.AddComponent<Button>();
        b.interactable = c.buttonInteractable;
        // The last row sets the button's own flag to false and then disables the component, and
        // the object is still expected to take the pointer: a disabled Button has no say.
        b.SetEnabled(c.buttonEnabled);
        EXPECT_EQ(IsVisible(o), c.visible) << c.what;
        EXPECT_EQ(IsInteractable(o), c.interactable) << c.what;
        EXPECT_EQ(VisibilityOf(o).interactable, c.interactable) << c.what;
    }
}

TEST_F(QueryFixture, AnObjectWhosePicturesAreAllSwitchedOffIsNotSeenButItsChildrenAre) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> dress;
        bool visible;
    };
    // An object without any picture counts as visible, but once it has some, at least one must be
    // enabled. Image, Text and TrailRenderer all count as pictures here.
    const Case cases[] = {
        {"no picture at all: a container", [](GameObject&) {}, true},
        {"its one image switched off", [](GameObject& o) { o.AddComponent<Image>().SetEnabled(false); }, false},
        {"its one text switched off", [](GameObject& o) { o.AddComponent<Text>().SetEnabled(false); }, false},
        {"its image off, its text on", [](GameObject& o) {
             o.AddComponent<Image>().SetEnabled(false);
             o.AddComponent<Text>().text = "x";
         }, true},
        {"its image off, a trail on", [](GameObject& o) {
             o.AddComponent<Image>().SetEnabled(false);
             o.AddComponent<TrailRenderer>();
         }, true},
        {"an image that lets the pointer through still shows", [](GameObject& o) {
             o.AddComponent<Image>().raycastTarget = false;
         }, true},
    };
    for (const Case& c : cases) {
        Scene f;
        auto& o = f.Node("Badge", nullptr, {100, 100, 80, 80});
        c.dress(o);
        auto& child = f.Node("Dot", &o, {10, 10, 20, 20});
        child.AddComponent<Image>();
        // Its place on screen is unchanged; only whether it is seen.
        EXPECT_EQ(VisibleRect(o), (Rect{100, 100, 80, 80})) << c.what;
        EXPECT_EQ(VisibilityOf(o).rect.has_value(), c.visible) << c.what;
        EXPECT_EQ(IsVisible(o), c.visible) << c.what;
        // Holds for the row with raycastTarget off too: this query still calls that object
        // interactable, although the flag lets the pointer through.
        EXPECT_EQ(IsInteractable(o), c.visible) << c.what;
        // The child sits at 100 + 10 each way and has its own enabled image, so its parent's
        // switched-off pictures must not hide it.
        ExpectVisibleAt(child, Rect{110, 110, 20, 20}, std::string("the child of ") + c.what);
    }
}

TEST_F(QueryFixture, AHiddenRootCanvasHidesEverythingOnIt) {
    auto& o = Node("C", nullptr, {0, 0, 100, 100});
    EXPECT_TRUE(IsVisible(o));
    // Only the Canvas component is switched off; the object and its child stay as they are, so the
    // query has to look at the canvas itself.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(IsVisible(o));
    EXPECT_FALSE(IsInteractable(o));
}

TEST_F(QueryFixture, AWorldObjectTakesThePointerOnlyThroughAnEnabledCollider) {
    auto& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // The view is twice orthographicSize high, so 1920 / 10 gives the 192.
    cam.AddComponent<Camera>().orthographicSize = 5;  // 192 px per unit, world origin at (540, 960)
    auto& gem = engine.CreateObject("Gem");
    gem.transform.localPosition = {1, 0, 0};
    gem.AddComponent<SpriteRenderer>().size = {1, 1};
    auto& collider = gem.AddComponent<CircleCollider2D>();
    collider.radius = 0.5f;
    // The centre is at 540 + 192 = 732, and half the sprite is 96, so the left edge is at 636 and
    // the top at 960 - 96 = 864.
    EXPECT_EQ(VisibleRect(gem), (Rect{636, 864, 192, 192}));
    EXPECT_TRUE(IsInteractable(gem));
    collider.SetEnabled(false);
    EXPECT_TRUE(IsVisible(gem)) << "the sprite still shows it";
    EXPECT_FALSE(IsInteractable(gem));

    // 2.8125 * 192 = 540, which puts the centre at x 0 and leaves the right half, 96 pixels, on
    // screen.
    gem.transform.localPosition = {-2.8125f, 0, 0};  // centred on the left edge
    EXPECT_EQ(VisibleRect(gem), (Rect{0, 864, 96, 192}));
}

}  // namespace
