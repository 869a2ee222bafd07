/*
 * Checks tweens and easing curves by stepping a real Engine at 60 frames a second and reading the
 * animated values back. The fixture tests start a tween through the engine's TweenSystem, let game
 * time pass with Seconds, then compare the target's field, the handle's IsActive and the
 * completion callback. The easing test needs no engine and samples EaseValue directly.
 */
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The engine must stay declared above tweens: members are initialised in declaration order, and
// tweens is a reference taken from it.
struct TweenFixture : ::testing::Test {
    Engine engine;
    TweenSystem& tweens = engine.Get<TweenSystem>();
    // Runs whole frames only: 0.25 s is 15 frames, 0.5 s is 30. Adding 0.5 before the cast rounds
    // to nearest, so a product that lands just under 12 does not lose a frame.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Frame(kFrame);
    }
};

}  // namespace

TEST_F(TweenFixture, LinearTweensAreHalfwayAtHalfTimeAndExactAtTheEnd) {
    auto& ui = engine.CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    auto& panel = engine.CreateObject("Panel", &ui);
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& image = panel.AddComponent<Image>();
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchoredPosition = {100, 200};
    auto& thing = engine.CreateObject("Thing");
    thing.transform.localPosition = {1, 1, 0};

    // The start and read steps are closures, so a row's tween is created only when its turn comes
    // and starts from whatever value the rows before it left.
    struct Case {
        std::string name;
        std::function<Tween()> start;
        std::function<float()> read;
        float half, end;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
    };
    // Order matters: the first row leaves the group's alpha at 0, and the yoyo row relies on that.
    // Its two 0.5 s loops go 0 to 1, then back to 0, hence 1 at half time and 0 at the end.
    const Case cases[] = {
        {"fade group", [&] { return tweens.Fade(group, 0, 1); }, [&] { return group.alpha; }, 0.5f, 0},
        {"fade graphic", [&] { return tweens.Fade(image, 0.2f, 1); }, [&] { return image.color.a; }, 0.6f, 0.2f},
        {"scale", [&] { return tweens.Scale(thing, {3, 3, 1}, 1); }, [&] { return thing.transform.localScale.x; }, 2, 3},
        {"move ui", [&] { return tweens.Move(panel, {300, 0, 0}, 1); }, [&] { return rect.anchoredPosition.x; }, 200, 300},
        {"move world", [&] { return tweens.Move(thing, {5, 1, 0}, 1); }, [&] { return thing.position().x; }, 3, 5},
        {"rotate", [&] { return tweens.Rotate(thing, -90, 1); }, [&] { return thing.transform.localRotation; }, -45, -90},
        {"yoyo twice", [&] { return tweens.Fade(group, 1, 0.5f); }, [&] { return group.alpha; }, 1, 0, 2, LoopType::Yoyo},
    };
    for (auto& c : cases) {
        int completed = 0;
        Tween t = c.start().SetEase(Ease::Linear).SetLoops(c.loops, c.loopType).OnComplete([&] { ++completed; });
        Seconds(0.5);
        EXPECT_NEAR(c.read(), c.half, 1e-3) << c.name << " at half time";
        EXPECT_TRUE(t.IsActive()) << c.name;
        Seconds(0.5);
        EXPECT_FLOAT_EQ(c.read(), c.end) << c.name << " at the end";
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
        Seconds(0.2);
        EXPECT_EQ(completed, 1) << c.name << " completes once";
    }
}

TEST_F(TweenFixture, EndlessRotationKeepsTurning) {
    auto& portal = engine.CreateObject("Portal");
    // A turn takes 2 s, so 0.5 s gives 90 degrees. After five more turns the angle must read 90
    // again, not 1890: each loop restarts from the first value.
    Tween spin = tweens.Rotate(portal, 360, 2).SetEase(Ease::Linear).SetLoops(-1);
    Seconds(0.5);
    EXPECT_NEAR(portal.transform.localRotation, 90, 1e-2);
    Seconds(10);  // five whole turns later
    EXPECT_NEAR(portal.transform.localRotation, 90, 1e-2);
    EXPECT_TRUE(spin.IsActive());
    spin.Kill();
    Seconds(0.5);
    EXPECT_NEAR(portal.transform.localRotation, 90, 1e-2) << "a killed tween stays where it was";
}

// The target goes away a quarter of the way through. The tween has to leave the system without
// reporting completion, while the handle outlives it.
TEST_F(TweenFixture, TweenOfADestroyedTargetEndsQuietly) {
    auto& popup = engine.CreateObject("Popup");
    bool completed = false;
    Tween grow = tweens.Scale(popup, {2, 2, 2}, 1).OnComplete([&] { completed = true; });
    Seconds(0.25);
    engine.Destroy(popup);
    Seconds(1);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    grow.SetEase(Ease::OutBack).Kill(true);  // a stale handle does nothing
    EXPECT_FALSE(completed);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndLandsOnOne) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad, Ease::InOutQuad,
                        Ease::InOutCubic, Ease::InOutSine, Ease::OutBack, Ease::OutBounce,
                        Ease::Flash,    Ease::InFlash,   Ease::OutFlash};
    for (Ease e : all) {
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
        // Catches a curve that reaches 1 only by a jump at the very end; InQuad, for example,
        // gives about 0.998 here.
        EXPECT_NEAR(EaseValue(e, 0.999f), 1, 0.02) << static_cast<int>(e) << " arrives smoothly";
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(EaseValue(Ease::OutFlash, 0.5f), 1.05f) << "the flash overshoots before it settles";
    EXPECT_GT(EaseValue(Ease::OutFlash, 0.2f), 0.6f) << "and rises fast";
}
