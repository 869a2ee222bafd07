/*
 * Feeds pointer events into Input and reads them back frame by frame, as separate touches and as a
 * mouse view with one pointer. Events only queue up; BeginFrame turns them into the state that the
 * getters report, so a check comes after it. A finger shows one transition per frame and its
 * remaining events wait for later frames. Both helpers flatten the state into a string, so one
 * comparison covers finger, phase and place.
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// This frame's touches as "id:phase@x,y", e.g. "1:B@10,20".
std::string Touches(const Input& in) {
    std::string out;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        // "S" is what remains when none of the four named phases fits, as for a finger that rests.
        const char* phase = t.phase == TouchPhase::Began      ? "B"
                            : t.phase == TouchPhase::Moved    ? "M"
                            : t.phase == TouchPhase::Ended    ? "E"
                            : t.phase == TouchPhase::Canceled ? "C"
                                                              : "S";
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":" + phase + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
               std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

// The mouse view: "down", "held", "up" or "" and where.
std::string Mouse(const Input& in) {
    // Down and up are asked before held, so a press reads as "down" even if the button also counts
    // as held in that frame.
    const char* state = in.GetMouseButtonDown() ? "down" : in.GetMouseButtonUp() ? "up" : in.GetMouseButton() ? "held" : "";
    return std::string(state) + "@" + std::to_string(static_cast<int>(in.mousePosition().x)) + "," +
           std::to_string(static_cast<int>(in.mousePosition().y));
}

}  // namespace

TEST(TouchInputTest, EachFingerHasItsOwnPhasesAndTheCountIsTruthful) {
    Input in;
    in.PointerDown(0, {10, 10});
    in.PointerDown(1, {500, 900});
    in.BeginFrame();
    EXPECT_EQ(Touches(in), "0:B@10,10 1:B@500,900") << "two fingers down in one frame";

    in.PointerMove(1, {520, 900});
    in.BeginFrame();
    EXPECT_EQ(Touches(in), "0:S@10,10 1:M@520,900");
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{20, 0}));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{}));

    // Given no position, the touch ends where it last was. It still counts as a touch in its Ended
    // frame and is gone in the one after.
    in.PointerUp(0);
    in.BeginFrame();
    EXPECT_EQ(Touches(in), "0:E@10,10 1:S@520,900") << "lifting one leaves the other down";
    in.BeginFrame();
    EXPECT_EQ(Touches(in), "1:S@520,900");
    EXPECT_EQ(in.touchCount(), 1);
    // A lift with a position carries the touch there as it ends, with no Moved frame in between.
    in.PointerUp(1, {530, 910});
    in.BeginFrame();
    EXPECT_EQ(Touches(in), "1:E@530,910");
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(TouchInputTest, OneTransitionPerFingerAndFrameWithoutHoldingUpTheOthers) {
    Input in;
    // Finger 0's down, up and down need three frames. Finger 1 does not wait for them, but its
    // move is not folded into its press either: it begins at 7,7 in frame 1 and moves to 8,8 in
    // frame 2.
    in.PointerDown(0, {1, 1});
    in.PointerUp(0, {1, 1});
    in.PointerDown(0, {2, 2});
    in.PointerDown(1, {7, 7});
    in.PointerMove(1, {8, 8});
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        in.BeginFrame();
        frames.push_back(Touches(in));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"0:B@1,1 1:B@7,7", "0:E@1,1 1:M@8,8", "0:B@2,2 1:S@8,8",
                                                "0:S@2,2 1:S@8,8"}));
}

TEST(TouchInputTest, APressOnAFingerAlreadyDownLiftsItFirstAndLosesNothingAfter) {
    Input in;
    in.PointerDown(0, {10, 10});
    in.BeginFrame();
    // This one event shows as two transitions, an end at the old place 10,10 and then a begin at
    // 50,50. With the up and the third press behind it, the queue takes four frames.
    in.PointerDown(0, {50, 50});  // no release in between
    in.PointerUp(0);
    in.PointerDown(0, {90, 90});
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        in.BeginFrame();
        frames.push_back(Touches(in));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"0:E@10,10", "0:B@50,50", "0:E@50,50", "0:B@90,90"}));
}

TEST(TouchInputTest, TheMouseViewFollowsThePrimaryFingerOnly) {
    Input in;
    in.PointerDown(3, {100, 100});  // the first finger down is the primary
    in.BeginFrame();
    EXPECT_EQ(in.primaryPointer(), 3);
    EXPECT_EQ(Mouse(in), "down@100,100");

    in.PointerDown(5, {600, 600});
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "held@100,100") << "a second finger presses nothing in the mouse view";
    in.PointerMove(5, {650, 600});
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "held@100,100");
    EXPECT_FALSE(in.PointerMoved());
    EXPECT_EQ(in.pointerDelta(), (Vec2{}));
    // Only the primary's move sets PointerMoved and the delta; finger 5's move just before left
    // both unset.
    in.PointerMove(3, {100, 130});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerMoved());
    EXPECT_EQ(in.pointerDelta(), (Vec2{0, 30}));

    in.PointerUp(3);
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "up@100,130");
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "@100,130") << "the other finger still down does not become the mouse";
    EXPECT_EQ(in.touchCount(), 1);

    in.PointerUp(5);
    in.PointerDown(5, {200, 200});
    // The first frame shows finger 5's lift, after which no finger is down; the second shows its
    // new press, which makes it the primary.
    in.BeginFrame();
    in.BeginFrame();
    EXPECT_EQ(in.primaryPointer(), 5) << "pressed with nothing else down";
    EXPECT_EQ(Mouse(in), "down@200,200");
}

TEST(TouchInputTest, AHandOverOfThePrimaryShowsTheLiftBeforeTheNewPress) {
    Input in;
    in.PointerDown(0, {10, 10});
    in.BeginFrame();
    // Lift and press reach the same frame from different fingers. The mouse view has one state, so
    // it could not be up at 10,10 and down at 90,90 together; finger 1's press therefore waits a
    // frame, in the touches as well.
    in.PointerUp(0);
    in.PointerDown(1, {90, 90});
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "up@10,10");
    EXPECT_EQ(Touches(in), "0:E@10,10");
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "down@90,90");
    EXPECT_EQ(Touches(in), "1:B@90,90");
}
