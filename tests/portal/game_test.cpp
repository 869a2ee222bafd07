/*
 * Plays the portal screen as a player would and checks fingers, categories, portals, the side bar
 * and leaving. A test builds a PortalWorld, gets the Game from Open(), calls its click handlers or
 * feeds pointer input, and reads the outcome from Game's fields, the widgets in pw.w and the
 * stored preferences. Objects and the bar move over time, so frames have to run between an action
 * and the check of its effect. The order of presses matters too: a press made while an object is
 * still out means something else than one made after it has gone.
 */
#include "PortalWorld.h"

#include <gtest/gtest.h>

using namespace gametest;
using game::Game;
using game::TaskType;

namespace {

// A missing key reads as 0, so a gauge that was never stored and one at zero look the same here.
float Gauge(engine::IPrefs& p, int i) { return p.GetFloat(Game::FingerButtonProgressKey + std::to_string(i), 0); }
int Unlocked(engine::IPrefs& p, int i) { return p.GetInt(Game::FingerButtonKey + std::to_string(i), 0); }

}  // namespace

// ---------------------------------------------------------------- fingers

TEST(GameFingersTest, FreshInstallStartsInRandomModeWithFingerZeroUnlockedAndTheFirstGaugeAdvanced) {
    // Opening the screen already counts as one step of five, which is why finger 1, the first
    // locked one, stands at 0.2 before anything is pressed.
    PortalWorld pw;
    auto& g = pw.Open();
    EXPECT_EQ(Unlocked(pw.Prefs(), 0), 1);
    EXPECT_TRUE(g.randomObj);
    EXPECT_EQ(g.currentFinger, kFingers - 1);
    EXPECT_EQ(pw.w.fingers[kFingers - 1]->picture, "active3");  // chosen though locked
    EXPECT_EQ(pw.w.fingers[0]->picture, "inactive0");
    EXPECT_EQ(pw.w.fingers[1]->picture, "closed1");
    EXPECT_FLOAT_EQ(Gauge(pw.Prefs(), 1), 0.2f);
    EXPECT_FLOAT_EQ(pw.w.gauges[1]->fillAmount, 0.2f);
    // The gauge image sits inside a parent object, and the parent is what gets switched on or off.
    EXPECT_FALSE(pw.w.gauges[0]->gameObject().parent()->activeSelf());  // unlocked: no gauge
    EXPECT_TRUE(pw.w.gauges[1]->gameObject().parent()->activeSelf());
    EXPECT_TRUE(pw.w.badge->enabled());

    g.OnClick_ChangeFinger(1);  // locked: nothing
    EXPECT_TRUE(g.randomObj);
    g.OnClick_ChangeFinger(0);
    EXPECT_FALSE(g.randomObj);
    EXPECT_EQ(g.UpShowObj.get(), pw.w.up[0]);
    EXPECT_EQ(pw.w.fingers[0]->picture, "active0");
    // Leaving random mode gives the last finger its locked picture back: being chosen did not
    // unlock it.
    EXPECT_EQ(pw.w.fingers[kFingers - 1]->picture, "closed3");
}

TEST(GameFingersTest, FiveStepsUnlockTheFirstLockedFingerAndTheSixthAdvancesTheNext) {
    PortalWorld pw;
    auto& g = pw.Open();  // step 1
    // The opening gave 0.2 and each of these three adds 0.2, so the gauge stands at 0.8, one step
    // short of the unlock.
    for (int i = 0; i < 3; ++i) pw.OpenUp();
    EXPECT_FLOAT_EQ(Gauge(pw.Prefs(), 1), 0.8f);
    EXPECT_EQ(Unlocked(pw.Prefs(), 1), 0);
    pw.OpenDown();  // step 5
    EXPECT_EQ(Unlocked(pw.Prefs(), 1), 1);
    EXPECT_FLOAT_EQ(Gauge(pw.Prefs(), 1), 1.0f);
    EXPECT_EQ(pw.w.fingers[1]->picture, "inactive1");
    EXPECT_FALSE(pw.w.gauges[1]->gameObject().parent()->activeSelf());
    // The unlocking step goes to finger 1 alone; finger 2 gets its first 0.2 with the next
    // opening.
    EXPECT_FLOAT_EQ(Gauge(pw.Prefs(), 2), 0.0f);
    pw.OpenUp();  // step 6
    EXPECT_FLOAT_EQ(Gauge(pw.Prefs(), 2), 0.2f);
    g.OnClick_ChangeFinger(1);
    EXPECT_EQ(g.currentFinger, 1);
}

TEST(GameFingersTest, TheRandomFingerUnlocksByItsOwnGaugeOrTheRewardAndItsBadgeGoes) {
    PortalWorld pw;
    auto& g = pw.Open();
    g.OnClick_OpenRandomOffer();
    EXPECT_TRUE(pw.w.adsWindow->activeSelf());
    g.OnClick_YesShowADS();
    EXPECT_FALSE(pw.w.adsWindow->activeSelf());
    ASSERT_EQ(pw.ads->rewarded->placements, std::vector<std::string>{"Chosen finger"});
    EXPECT_EQ(Unlocked(pw.Prefs(), kFingers - 1), 0);  // nothing before the video ends
    pw.ads->rewarded->Earn();
    EXPECT_EQ(Unlocked(pw.Prefs(), kFingers - 1), 1);
    EXPECT_FALSE(pw.w.badge->enabled());
    EXPECT_EQ(g.Energy, 15);  // the charge offer's reward is another
}

// ---------------------------------------------------------------- categories

TEST(GameCategoriesTest, TheRandomFingerCyclesItsCategoryAndAChangeOfCategoryRestartsTheCycle) {
    PortalWorld pw;
    auto& g = pw.Open();
    // Start took entry 0; every press advances before the object rises.
    EXPECT_EQ(g.UpShowObj.get(), pw.w.up[4]);
    // Records what each press brings out. The category in use holds up[4] to up[6] and up[4] was
    // taken at the start, so four presses give 5 and 6, then wrap round to 4 and 5.
    std::vector<engine::GameObject*> shown;
    for (int i = 0; i < 4; ++i) {
        g.OnClick_UpPortal_DOWN();
        shown.push_back(g.UpShowObj.get());
        g.OnClick_UpPortal_UP();
        // A second lets the released object sink and vanish, so the next press starts from a
        // closed portal.
        pw.Seconds(1);
    }
    EXPECT_EQ(shown, (std::vector<engine::GameObject*>{pw.w.up[5], pw.w.up[6], pw.w.up[4], pw.w.up[5]}));

    g.OnClick_RandomUpObj_SetCategory(1);
    EXPECT_EQ(pw.w.categories[1]->picture, "cat-on");
    EXPECT_EQ(pw.w.categories[0]->picture, "cat");
    EXPECT_EQ(g.UpShowObj.get(), pw.w.up[5]);  // unchanged until the next pick
    g.OnClick_UpPortal_DOWN();
    EXPECT_EQ(g.UpShowObj.get(), pw.w.up[7]);
    g.OnClick_UpPortal_UP();
    pw.Seconds(1);
    // Setting the same category again restarts its cycle as well: the direct pick takes up[7], so
    // the press after it moves on to up[8].
    g.OnClick_RandomUpObj_SetCategory(1);
    g.OnClick_RandomUpObj();
    g.OnClick_UpPortal_DOWN();
    EXPECT_EQ(g.UpShowObj.get(), pw.w.up[8]);
}

// ---------------------------------------------------------------- portals

TEST(GamePortalsTest, AnObjectRisesWhileHeldSinksWhenReleasedAndVanishesNearItsRest) {
    PortalWorld pw;
    auto& g = pw.Open();
    g.OnClick_ChangeFinger(0);
    g.OnClick_UpPortal_DOWN();
    EXPECT_TRUE(g.rutineIsActive);
    EXPECT_TRUE(pw.w.maskUp->activeSelf());
    EXPECT_FALSE(pw.w.maskDown->activeSelf());
    auto* obj = pw.w.up[0];
    EXPECT_TRUE(obj->activeSelf());
    pw.Seconds(2);
    EXPECT_NEAR(Game::UnitPosition(*obj).y, 1.5f, 0.01f);
    g.OnClick_UpPortal_UP();
    // One frame after the release the object is a little lower and still visible. It is switched
    // off once it comes near its rest, and is then found exactly at y -2.
    pw.Frames(1);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_LT(Game::UnitPosition(*obj).y, 1.5f);
    pw.Seconds(1);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_FALSE(g.rutineIsActive);
    EXPECT_FLOAT_EQ(Game::UnitPosition(*obj).y, -2.0f);
}

TEST(GamePortalsTest, PressingOnePortalWhileTheOtherShowsAnObjectTapsThatObjectAndOpensNothing) {
    PortalWorld pw(StoreWithCurrentForPortal());
    auto& tm = pw.quests->Manager();
    // The tap below can finish the quest only if the running one is the quest that the upper
    // object counts for, so any other quest stops the test here.
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Elephant);
    auto& g = pw.Open();
    g.OnClick_ChangeFinger(0);
    g.OnClick_UpPortal_DOWN();
    pw.Seconds(0.5);
    // Read after the upper portal has opened, since that opening spends a unit; the tap must spend
    // none.
    const int energy = g.Energy;
    g.OnClick_DownPortal_DOWN();  // the upper elephant is out: this is a tap on it
    EXPECT_TRUE(tm.TaskIsDone());
    EXPECT_EQ(g.Energy, energy);
    EXPECT_FALSE(pw.w.maskDown->activeSelf());
    EXPECT_FALSE(g.actionDOWN);

    // And the other way round, counted by the lower object's detector.
    g.OnClick_UpPortal_UP();
    // The upper object has to be gone first, or the press on the lower portal would be another tap
    // on it.
    pw.Seconds(1.5);
    tm.Next();
    tm.Next();  // on to a one-step quest
    auto* money = pw.w.down[0]->GetComponent<game::Task_ClickEvent>();
    // The detector is pointed at whichever quest is now current and its progress is cleared, so
    // that a single tap finishes it.
    money->TaskType = tm.GetCurrentTaskType();
    money->progressI = 0;
    g.OnClick_DownPortal_DOWN();
    pw.Seconds(0.5);
    g.OnClick_UpPortal_DOWN();
    EXPECT_TRUE(tm.TaskIsDone());
    EXPECT_FALSE(g.actionUP);
}

TEST(GamePortalsTest, TheLowerPortalShowsItsObjectsInTurnWhicheverFingerIsChosen) {
    PortalWorld pw;
    auto& g = pw.Open();
    std::vector<engine::GameObject*> shown;
    for (int i = 0; i < 4; ++i) {
        // Going from the random finger to finger 0 before the third press must not disturb the
        // lower order, which goes on with down[2] and wraps to down[0].
        if (i == 2) g.OnClick_ChangeFinger(0);
        g.OnClick_DownPortal_DOWN();
        shown.push_back(g.DownShowObj.get());
        EXPECT_TRUE(pw.w.maskDown->activeSelf());
        g.OnClick_DownPortal_UP();
        pw.Seconds(1.5);
    }
    EXPECT_EQ(shown, (std::vector<engine::GameObject*>{pw.w.down[0], pw.w.down[1], pw.w.down[2], pw.w.down[0]}));
}

// ---------------------------------------------------------------- side bar

TEST(GameBarTest, ATapOpensTheBarWithEasingAndTheNextClosesIt) {
    PortalWorld pw;
    auto& g = pw.Open();
    EXPECT_FLOAT_EQ(g.basePos, -3.0f);
    EXPECT_FLOAT_EQ(g.openPos, 0.0f);
    g.OnClick_LeftBar(false);
    EXPECT_FLOAT_EQ(g.targetPos, g.openPos);
    EXPECT_EQ(pw.w.barImg->picture, "bar-open");
    pw.Frames(1);
    const float first = Game::UnitPosition(*pw.w.bar).x;
    // A frame covers a share of the distance still left, here 3/60: from -3 the bar moves 0.15, to
    // -2.85. The steps shrink as it nears 0, so the later check allows a tolerance.
    EXPECT_NEAR(first, -3.0f + 3.0f * (3.0f / 60.0f), 1e-4f);  // a twentieth of the way
    pw.Seconds(3);
    EXPECT_NEAR(Game::UnitPosition(*pw.w.bar).x, 0.0f, 0.01f);
    g.OnClick_LeftBar(false);
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);
    EXPECT_EQ(pw.w.barImg->picture, "bar-closed");
    // Choosing a finger closes the bar too.
    g.OnClick_LeftBar(false);
    g.OnClick_ChangeFinger(0);
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);
}

// A stroke of `finger` across the bar's swipe surface at y 900: a small move down starts the
// drag where the finger went down, then it runs to `to` and lifts.
void SwipeBar(PortalWorld& pw, float from, float to, int finger = 0) {
    // Catches a layout in which the stroke would start off the surface and prove nothing. ASSERT
    // leaves only this helper, not the test that called it.
    const auto surface = engine::EnsureRectTransform(pw.w.drag->gameObject()).WorldRect();
    ASSERT_TRUE(surface.Contains({from, 900})) << from;
    auto& input = pw.E().input();
    input.PointerDown(finger, {from, 900});
    pw.Frames(1);
    // Straight down, so the drag begins without using up horizontal distance. The frame after each
    // event lets it be handled before the next one.
    input.PointerMove(finger, {from, 930});
    pw.Frames(1);
    input.PointerMove(finger, {to, 930});
    pw.Frames(1);
    input.PointerUp(finger);
    pw.Frames(1);
}

TEST(GameBarTest, SwipesOpenAndCloseOnlyWhenLongEnoughAfterTheTutorialAndNotWithinHalfASecond) {
    PortalWorld pw;
    auto& g = pw.Open();
    auto swipe = [&](float from, float to) { SwipeBar(pw, from, to); };
    // 300 px is long enough, so only the missing tutorial flag keeps the bar shut.
    swipe(100, 400);  // tutorial not done
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);

    pw.Prefs().SetInt(Game::TutorialKey, 1);
    // The limit is 130 px: 129 does nothing, 130 opens. A stroke that is too short starts no lock
    // either, as the next one works at once.
    swipe(100, 229);  // 129 px
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);
    swipe(100, 230);
    EXPECT_FLOAT_EQ(g.targetPos, g.openPos);
    EXPECT_TRUE(game::DragDetector::RightDrag);
    // A stroke takes only a few frames, so this one ends well inside the half second. It is long
    // enough to close the bar, and the lock alone stops it.
    swipe(400, 100);  // within the half-second lock
    EXPECT_FLOAT_EQ(g.targetPos, g.openPos);
    pw.Seconds(0.5);
    swipe(400, 100);
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);
    EXPECT_FALSE(game::DragDetector::RightDrag);
    EXPECT_EQ(pw.w.barImg->picture, "bar-closed");
}

TEST(GameBarTest, ASwipeIsMeasuredOnTheFingerThatMakesItWhileAnotherRestsOnTheBar) {
    PortalWorld pw;
    auto& g = pw.Open();
    pw.Prefs().SetInt(Game::TutorialKey, 1);
    auto& input = pw.E().input();
    input.PointerDown(0, {50, 700});  // the first finger stays still on the bar
    pw.Frames(1);
    SwipeBar(pw, 100, 400, 1);
    EXPECT_FLOAT_EQ(g.targetPos, g.openPos);
    // Waits out the lock left by the opening swipe, so the next stroke can fail only for its
    // length.
    pw.Seconds(0.5);
    SwipeBar(pw, 700, 650, 1);  // 50 px: too short, though the resting finger is 650 px away
    EXPECT_FLOAT_EQ(g.targetPos, g.openPos);
    SwipeBar(pw, 600, 200, 1);
    EXPECT_FLOAT_EQ(g.targetPos, g.basePos);
}

// ---------------------------------------------------------------- leaving

TEST(GameLeaveTest, BackAndBatteryLeaveBehindTheLoadingWindowThroughAnInterstitial) {
    PortalWorld pw;
    auto& g = pw.Open();
    // Leaving replaces the scene, so `g` must not be used after the next frame; the second half
    // gets a new Game from Open().
    g.OnClick_OpenBooster();
    EXPECT_NE(pw.w.loading, nullptr);
    pw.Frames(1);
    EXPECT_EQ(pw.E().activeScene(), "ChooseScreen");
    pw.Open().OnClick_Back();
    pw.Frames(1);
    EXPECT_EQ(pw.E().activeScene(), "StartScreen");
    EXPECT_EQ(pw.ads->interstitial->shownFor, (std::vector<std::string>{"ChooseScreen", "StartScreen"}));
}

TEST(GameLeaveTest, AScreenWithoutAQuestManagerStillPlays) {
    PortalWorld pw(nullptr, false);
    ASSERT_EQ(game::TaskManager::Instance(), nullptr);
    auto& g = pw.Open();
    g.OnClick_LeftBar(false);
    pw.OpenUp();
    pw.OpenDown();
    g.OnClick_UpPortal_DOWN();
    pw.Seconds(0.2);
    g.OnClick_DownPortal_DOWN();  // a tap forwarded to a detector with no manager
    // A fresh charge of 15 less three openings, by OpenUp, OpenDown and the upper press, is 12;
    // the forwarded tap costs nothing.
    EXPECT_EQ(g.Energy, 12);
}
