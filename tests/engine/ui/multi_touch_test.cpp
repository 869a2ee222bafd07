/*
 * Drives several fingers at once through the engine's input and checks which object hears which
 * event. The fixture lays two pads on a canvas, and their EventTrigger listeners append lines to
 * the journal j, so its order is the order of delivery. The Down, Move and Up helpers each queue
 * one input and run one frame, while a test that wants two inputs in the same frame calls the
 * input directly. Other tests read the EventSystem's pointers, a Gui button or a Button's pressed
 * state, to tell the primary finger from the rest.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct MultiTouch : ::testing::Test {
    Engine engine;
    GameObject* canvas = nullptr;
    std::vector<std::string> j;  // "A down 0": object, event, pointer id

    void SetUp() override {
        engine.Get<EventSystem>();
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Two pads side by side, the way a held portal and a risen object sit.
        Pad("A", {0, 0, 400, 400});
        Pad("B", {500, 0, 400, 400});
    }
    GameObject& Pad(const char* name, Rect r) {
        auto& o = engine.CreateObject(name, canvas);
        o.AddComponent<RectTransform>().SetRect(r.x, r.y, r.w, r.h);
        o.AddComponent<Image>();
        auto& t = o.AddComponent<EventTrigger>();
        const std::pair<EventTriggerType, const char*> kinds[] = {{EventTriggerType::PointerDown, "down"},
                                                                  {EventTriggerType::PointerUp, "up"},
                                                                  {EventTriggerType::PointerClick, "click"}};
        // Each listener owns its label as a string, since it runs long after this call and its
        // arguments are gone.
        for (auto [type, what] : kinds)
            t.AddListener(type, std::string("On") + name + "_" + what,
                          [this, n = std::string(name) + " " + what](PointerEventData& e) {
                              j.push_back(n + " " + std::to_string(e.pointerId));
                          });
        return o;
    }
    void Frame() { engine.Frame(1.0 / 60); }
    // The frame after the input is what delivers it; without it the journal would not change.
    void Down(int id, Vec2 p) {
        engine.input().PointerDown(id, p);
        Frame();
    }
    void Move(int id, Vec2 p) {
        engine.input().PointerMove(id, p);
        Frame();
    }
    void Up(int id, Vec2 p) {
        engine.input().PointerUp(id, p);
        Frame();
    }
    using Log = std::vector<std::string>;
};

}  // namespace

// Id 1 is used for two taps in a row, and the second must start a fresh press with its own click.
// A hears nothing between its down and the lift of finger 0.
TEST_F(MultiTouch, ASecondFingerTapsAnotherObjectWhileTheFirstHoldsItsOwn) {
    Down(0, {100, 100});
    Down(1, {600, 100});
    Up(1, {600, 100});
    EXPECT_EQ(j, (Log{"A down 0", "B down 1", "B up 1", "B click 1"})) << "A is still held";
    Down(1, {650, 150});
    Up(1, {650, 150});
    Up(0, {100, 100});
    EXPECT_EQ(j, (Log{"A down 0", "B down 1", "B up 1", "B click 1", "B down 1", "B up 1", "B click 1", "A up 0",
                      "A click 0"}));
}

TEST_F(MultiTouch, PressesAndReleasesInterleaveFingerByFinger) {
    Down(0, {100, 100});
    Down(1, {600, 100});
    Up(0, {100, 100});  // the first finger lets go first
    Up(1, {600, 100});
    EXPECT_EQ(j, (Log{"A down 0", "B down 1", "A up 0", "A click 0", "B up 1", "B click 1"}));

    j.clear();
    // Both fingers in one frame each way: each keeps its own target.
    engine.input().PointerDown(0, {100, 100});
    engine.input().PointerDown(1, {600, 100});
    Frame();
    // Lifted in the order 1, 0, yet the journal below has finger 0's up and click first: within
    // one frame, events do not follow the order of these calls.
    engine.input().PointerUp(1, {600, 100});
    engine.input().PointerUp(0, {100, 100});
    Frame();
    EXPECT_EQ(j, (Log{"A down 0", "B down 1", "A up 0", "A click 0", "B up 1", "B click 1"}));
}

// The up goes to the object that was pressed, wherever the finger is by then; the click also needs
// the finger to be over that object. The pads end at y 400, so y 1000 is over neither.
TEST_F(MultiTouch, AFingerLiftedOutsideLetsGoWithoutAClickAndLeavesTheOtherHeld) {
    Down(0, {100, 100});
    Down(1, {600, 100});
    Move(1, {600, 1000});
    Up(1, {600, 1000});
    EXPECT_EQ(j, (Log{"A down 0", "B down 1", "B up 1"}));
    // Slid from B onto A and lifted there: still no click, A is not its target.
    Down(1, {600, 100});
    Move(1, {100, 100});
    Up(1, {100, 100});
    // Being the last entry, this also shows that neither a click on B nor any event on A followed
    // the lift.
    EXPECT_EQ(j.back(), "B up 1");
    Up(0, {100, 100});
    EXPECT_EQ(j.back(), "A click 0") << "the held finger's press survived the other's";
}

// Both points lie inside A, which spans 0 to 400 each way. The press is kept per finger and not
// per object, so A gets two full sets of down, up and click.
TEST_F(MultiTouch, TwoFingersOnOneObjectEachSendTheirOwnPressAndRelease) {
    Down(0, {100, 100});
    Down(1, {300, 300});
    Up(1, {300, 300});
    Up(0, {100, 100});
    EXPECT_EQ(j, (Log{"A down 0", "A down 1", "A up 1", "A click 1", "A up 0", "A click 0"}));
}

TEST_F(MultiTouch, ADragOfTheSecondFingerDoesNotTakeTheFirstFingersPress) {
    auto& list = engine.CreateObject("List", canvas);
    list.AddComponent<RectTransform>().SetRect(0, 500, 400, 400);
    list.AddComponent<Image>();
    // The list listens for the start of a drag and nothing else, so the press and lift of finger 1
    // leave no other trace in the journal.
    list.AddComponent<EventTrigger>().AddListener(EventTriggerType::BeginDrag, "OnList_Begin", [this](PointerEventData& e) {
        j.push_back("list begin " + std::to_string(e.pointerId));
    });
    Down(0, {100, 100});
    Down(1, {100, 600});
    Move(1, {100, 700});
    Up(1, {100, 700});
    Up(0, {100, 100});
    EXPECT_EQ(j, (Log{"A down 0", "list begin 1", "A up 0", "A click 0"}));
}

// The ids 2 and 4 show that being primary does not depend on id 0: it is the finger that went down
// while no other was held.
TEST_F(MultiTouch, ThePrimaryFingerIsTheMouseViewAndTheOnlyOneTheGuiSees) {
    struct Overlay : Component {
        int* hits;
        explicit Overlay(int* h) : hits(h) {}
        void OnGUI() override {
            // The button spans y 1000 to 1200, well clear of the pads, so a tap at y 1100 can
            // reach only the Gui.
            if (GetEngine().Get<Gui>().Button({0, 1000, 400, 200}, "Skip", "OnClick_Skip")) ++*hits;
        }
    };
    int hits = 0;
    engine.CreateObject("Debug").AddComponent<Overlay>(&hits);
    // Lets OnGUI run once before the first press, so the button is already known when a finger
    // lands on it.
    Frame();
    auto& events = engine.Get<EventSystem>();

    Down(2, {100, 100});
    Down(4, {100, 1100});
    Up(4, {100, 1100});
    EXPECT_EQ(hits, 0) << "a second finger on a Gui button is swallowed";
    // Called without an id, pointer() gives the primary finger, which is still 2 although finger 4
    // came and went after it.
    EXPECT_EQ(events.pointer().pointerId, 2);
    EXPECT_EQ(events.pointer().pointerPress.get(), engine.Find("A"));
    // A lifted finger keeps its entry with an empty press, while an id that was not used, such as
    // 7, has no entry and gives null. Callers have to handle both.
    ASSERT_NE(events.pointer(4), nullptr);
    EXPECT_EQ(events.pointer(4)->pointerPress.get(), nullptr) << "released";
    EXPECT_EQ(events.pointer(7), nullptr);
    Up(2, {100, 100});

    // Finger 2 has been lifted by now, so finger 4 goes down alone and becomes the primary.
    Down(4, {100, 1100});
    Up(4, {100, 1100});
    EXPECT_EQ(hits, 1) << "alone, the same finger is the primary";
    EXPECT_EQ(j, (Log{"A down 2", "A up 2", "A click 2"}));
}

TEST_F(MultiTouch, EachFingerHasItsOwnHoverAndTheLiftsLastMoveStillDrags) {
    // Enter / exit per finger, as a Button's pressed tint follows them.
    auto& b = *engine.Find("B");
    auto& button = b.AddComponent<Button>();
    // Sits on B beside its EventTrigger and Button and writes to the same journal, so that hover,
    // drag and click entries can be compared in one sequence.
    struct Hover : Component {
        std::vector<std::string>* j;
        explicit Hover(std::vector<std::string>* log) : j(log) {}
        bool HandlesPointer() const override { return true; }  // no drag filter: takes drags too
        void OnPointerEnter(PointerEventData& e) override { j->push_back("enter " + std::to_string(e.pointerId)); }
        void OnPointerExit(PointerEventData& e) override { j->push_back("exit " + std::to_string(e.pointerId)); }
        void OnDrag(PointerEventData& e) override {
            j->push_back("drag " + std::to_string(e.pointerId) + "@" + std::to_string(static_cast<int>(e.position.y)));
        }
    };
    b.AddComponent<Hover>(&j);
    Down(1, {600, 100});
    EXPECT_TRUE(button.IsPressed());
    Down(0, {100, 100});
    Move(0, {100, 200});
    Up(0, {100, 200});
    EXPECT_TRUE(button.IsPressed()) << "another finger's press and lift leave B's tint alone";
    // Drops the entries of the presses so far; the journal checked below covers finger 1's moves
    // and its lift.
    j.clear();
    Move(1, {600, 1000});  // off B: out, but still its press
    EXPECT_FALSE(button.IsPressed());
    Move(1, {600, 1010});  // still off: no second exit
    Move(1, {600, 300});   // back over it
    EXPECT_TRUE(button.IsPressed());
    Up(1, {600, 350});  // the lift moved it on: one last drag
    EXPECT_FALSE(button.IsPressed());
    // Within a frame the drag comes before the exit or enter that the same move causes. The lift
    // at 350 differs from the last move at 300, so a drag is sent ahead of the up. The click still
    // comes, because B itself took the drag, and the closing exit is there because a lifted finger
    // hovers over nothing.
    EXPECT_EQ(j, (Log{"drag 1@1000", "exit 1", "drag 1@1010", "drag 1@300", "enter 1", "drag 1@350", "B up 1",
                      "B click 1", "exit 1"}));
}

TEST_F(MultiTouch, OnlyThePrimaryFingerCountsForIsPointerOverUI) {
    auto& events = engine.Get<EventSystem>();
    Down(0, {100, 1500});  // over nothing
    EXPECT_FALSE(events.IsPointerOverUI());
    Down(1, {100, 100});
    EXPECT_FALSE(events.IsPointerOverUI()) << "the second finger is over A, the primary is not";
    Up(0, {100, 1500});
    Up(1, {100, 100});
    // Both fingers are up, so the one that was second before is now the primary, and its place
    // over A counts.
    Down(1, {100, 100});
    EXPECT_TRUE(events.IsPointerOverUI());
}
