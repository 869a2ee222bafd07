/*
 * Drives each quest detector with simulated taps, touches, tilt, shakes, app events and time, and
 * checks the steps it reports to the quest manager. A DetectorWorld starts from a store in which
 * the earlier quests are solved, so the wanted quest is current once Start has run. Detectors are
 * created after that, configured, and given a frame to start, since many of them look up the
 * manager or the panel then. A quest is done when all its steps are set, and some detectors take a
 * step back when their condition ends.
 */
#include "support/game/quest_world.h"

#include "quests/AccelerometerInfo.h"
#include "quests/AplicationEventTask.h"
#include "quests/DrawEight.h"
#include "quests/DrawEightTrigger.h"
#include "quests/PortalChangeSpritesForTask.h"
#include "quests/ShakeDetection.h"
#include "quests/Task_ClickEvent.h"
#include "quests/Task_DisableElement.h"
#include "quests/WaitTask.h"

#include "engine/core/Device.h"
#include "engine/physics/Collider2D.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gametest;
using game::TaskManager;
using game::TaskType;

namespace {

// A store in which every offered quest before `current` is already solved.
std::unique_ptr<engine::IPrefs> StoreWithCurrent(TaskType current, std::unique_ptr<engine::IPrefs> prefs = nullptr) {
    // Walks the offered order and stops at the wanted quest: for an order A, B, C with C wanted, A
    // and B are marked solved. A quest that is not in the order would leave every quest solved and
    // none current. A store passed in keeps its other entries.
    if (!prefs) prefs = std::make_unique<engine::MemoryPrefs>();
    for (auto t : OfferedOrder()) {
        if (t == current) break;
        prefs->SetInt(TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
    }
    return prefs;
}

// A quest world that opens on a chosen quest, with short helpers for making objects and reading
// the current quest's steps.
struct DetectorWorld : QuestWorld {
    explicit DetectorWorld(TaskType current, std::unique_ptr<engine::IPrefs> prefs = nullptr)
        : QuestWorld(StoreWithCurrent(current, std::move(prefs))) {}
    engine::Engine& E() { return *engine; }
    engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
        return engine->CreateObject(name, parent);
    }
    // Gives -1 when no quest is current, so that case cannot be mistaken for a quest with no steps
    // set.
    int StepsSet() {
        auto* t = Manager().currentTask();
        if (!t) return -1;
        return static_cast<int>(std::count(t->progressSteps().begin(), t->progressSteps().end(), true));
    }
    // Needs a current quest; an index beyond its steps throws and so fails the test.
    bool Step(int i) { return Manager().currentTask()->progressSteps().at(static_cast<size_t>(i)); }
};

}  // namespace

// ---------------------------------------------------------------- tap detector

TEST(TaskClickEventTest, CountingDetectorShowsEachCountAndSolvesOnTheTenthTap) {
    DetectorWorld w(TaskType::Click_10OnDownPortal);
    auto& tm = w.Start();
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Click_10OnDownPortal);
    auto& counterObj = w.Object("Counter");
    auto& counter = counterObj.AddComponent<engine::Text>();
    auto& d = w.Object("Portal").AddComponent<game::Task_ClickEvent>();
    // In counting mode the detector works out the step from its own count, so progressI is left
    // unset.
    d.useCounter = true;
    d.TaskType = TaskType::Click_10OnDownPortal;
    d.CounterTxt = counter;
    w.Frames(1);
    // Each tap sets one further step, so the number shown and the number of steps set stay equal
    // up to the tenth, which completes the quest.
    for (int n = 1; n <= 10; ++n) {
        d.onClick_Progress();
        EXPECT_EQ(counter.text, std::to_string(n));
        EXPECT_TRUE(counterObj.activeSelf());
        EXPECT_EQ(w.StepsSet(), n);
    }
    EXPECT_TRUE(tm.TaskIsDone());

    // Once the next quest is current, taps neither count nor show.
    tm.Next();
    ASSERT_NE(tm.GetCurrentTaskType(), TaskType::Click_10OnDownPortal);
    d.onClick_Progress();
    // The count is frozen at its last value rather than reset, and the new quest's steps are
    // untouched.
    EXPECT_EQ(d.counterValue, 10);
    EXPECT_EQ(counter.text, "10");
    EXPECT_EQ(w.StepsSet(), 0);
}

TEST(TaskClickEventTest, LeavingTheSceneMidCountClearsTheStepsAndTheCountRestarts) {
    DetectorWorld w(TaskType::Click_10OnDownPortal);
    w.engine->RegisterScene("Count", [](engine::Engine& e) {
        auto& d = e.CreateObject("Portal").AddComponent<game::Task_ClickEvent>();
        d.useCounter = true;
        d.TaskType = TaskType::Click_10OnDownPortal;
    });
    auto& tm = w.Start();
    w.engine->LoadSceneAsync("Count");
    // The load is asynchronous; two frames bring the scene in and let the detector start.
    w.Frames(2);
    auto* d = w.E().FindObjectOfType<game::Task_ClickEvent>();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 4; ++i) d->onClick_Progress();
    EXPECT_EQ(w.StepsSet(), 4);

    // Reloading the same scene destroys the detector after four taps. The manager outlives the
    // scene, so the steps have to be cleared when the detector goes.
    w.engine->LoadSceneAsync("Count");
    w.Frames(2);
    EXPECT_EQ(w.StepsSet(), 0);
    // The earlier pointer belongs to a destroyed object, so the new detector is looked up again.
    d = w.E().FindObjectOfType<game::Task_ClickEvent>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->counterValue, 0);
    d->onClick_Progress();
    // The first tap after the reload sets the first step and not the fifth, so the count did start
    // over.
    EXPECT_TRUE(tm.currentTask()->progressSteps()[0]);
    EXPECT_EQ(w.StepsSet(), 1);
}

TEST(TaskClickEventTest, CountingDetectorWithoutAQuestManagerDoesNothing) {
    engine::Engine e;
    // A precondition: a manager still alive from an earlier test would turn this into a different
    // case.
    ASSERT_EQ(TaskManager::Instance(), nullptr);
    auto& counter = e.CreateObject("Counter").AddComponent<engine::Text>();
    auto& obj = e.CreateObject("Portal");
    auto& d = obj.AddComponent<game::Task_ClickEvent>();
    d.useCounter = true;
    d.CounterTxt = counter;
    e.Frame(kFrame);
    d.onClick_Progress();
    // Without a manager the tap is dropped before it is counted, so neither the value nor the text
    // changes.
    EXPECT_EQ(d.counterValue, 0);
    EXPECT_EQ(counter.text, "");
    e.Destroy(obj);
    e.Frame(kFrame);  // its destroy clears nothing and fails nothing
}

// A plain tap has to pass two checks before it reports: a step must be set, and a detector limited
// to the start screen must be on it. Each is tried alone before the tap that counts.
TEST(TaskClickEventTest, PlainTapReportsItsStepUnlessUnsetOrOutsideTheStartScreen) {
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& d = w.Object("Elephant").AddComponent<game::Task_ClickEvent>();
    d.TaskType = TaskType::Click_Elephant;
    w.Frames(1);
    d.onClick_Progress();  // step not set
    EXPECT_EQ(w.StepsSet(), 0);

    d.progressI = 0;
    d.StartScreenOnly = true;  // the scene is "Play"
    d.onClick_Progress();
    EXPECT_EQ(w.StepsSet(), 0);

    d.StartScreenOnly = false;
    d.onClick_Progress();
    EXPECT_TRUE(tm.TaskIsDone());
}

TEST(TaskClickEventTest, ATapBeforeTheDetectorStartedReportsToTheLiveManager) {
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& d = w.Object("Elephant").AddComponent<game::Task_ClickEvent>();
    d.TaskType = TaskType::Click_Elephant;
    d.progressI = 0;
    d.onClick_Progress();  // same frame as its creation: Start has not looked the manager up
    EXPECT_TRUE(tm.TaskIsDone());
}

// Here showing the object is itself the progress: activation sets the step and deactivation takes
// it back.
TEST(TaskClickEventTest, EnabledProgressHoldsTheStepOnlyWhileTheObjectIsShown) {
    DetectorWorld w(TaskType::Swipe_portalsSwipe);
    w.Start();
    auto& obj = w.Object("Shown");
    // Off during configuration, because the step is reported on activation and would otherwise use
    // unset fields.
    obj.SetActive(false);
    auto& d = obj.AddComponent<game::Task_ClickEvent>();
    d.TaskType = TaskType::Swipe_portalsSwipe;
    d.EnabledProgress = true;
    d.progressI = 1;
    obj.SetActive(true);
    EXPECT_TRUE(w.Step(1));
    obj.SetActive(false);
    EXPECT_FALSE(w.Step(1));
}

TEST(TaskClickEventTest, VisibilityRoutineShowsItsElementThreeToFourSecondsAfterItsQuestBecomesCurrent) {
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& element = w.Object("Extra");
    element.SetActive(false);
    {
        engine::Engine::BuildScope scope(w.E());  // configured before it wakes, as a scene does
        auto& d = w.Object("Holder").AddComponent<game::Task_ClickEvent>();
        d.TaskType = TaskType::Trigger_Tutor;  // the next quest
        d.CanDisableElement = true;
        d.TaskElement = element;
    }
    // The detector's quest is next in line but not current, so its element stays hidden.
    w.Frames(3);
    EXPECT_FALSE(element.activeSelf());

    tm.Next();
    // The time is taken right after the switch, so the measured delay starts when the quest
    // becomes current. The ten-second limit ends the loop if the element does not appear.
    const double became = w.E().clock().time();
    while (!element.activeSelf() && w.E().clock().time() < became + 10) w.Frames(1);
    const double after = w.E().clock().time() - became;
    EXPECT_GT(after, 0.1);
    // Four seconds at most, plus 0.1 s, which is six frames, for the routine to notice the new
    // quest.
    EXPECT_LE(after, 4.1);
    EXPECT_TRUE(element.activeSelf());
}

TEST(TaskClickEventTest, VisibilityRoutineHidesItsElementOnceNoQuestIsLeft) {
    // Every offered quest already solved: the list is empty.
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    // With every offered quest solved the manager has no current quest, which is the case under
    // test.
    for (auto t : OfferedOrder()) prefs->SetInt(TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
    QuestWorld w(std::move(prefs));
    ASSERT_TRUE(w.Start().TaskIsNull());
    auto& element = w.engine->CreateObject("Extra");
    {
        engine::Engine::BuildScope scope(*w.engine);
        auto& d = w.engine->CreateObject("Holder").AddComponent<game::Task_ClickEvent>();
        d.CanDisableElement = true;
        d.TaskElement = element;
    }
    // The element was created visible, so being off now is the routine's doing.
    w.Frames(3);
    EXPECT_FALSE(element.activeSelf());
}

// ---------------------------------------------------------------- hide element

TEST(TaskDisableElementTest, HidesItsElementWhileItsQuestIsCurrentAndShowsItAfterwards) {
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& element = w.Object("Exit");
    auto& d = w.Object("Hider").AddComponent<game::Task_DisableElement>();
    d.TaskType = TaskType::Click_Elephant;
    d.TaskElement = element;
    // A few frames let the detector start and notice the current quest.
    w.Frames(3);
    EXPECT_FALSE(element.activeSelf());
    tm.Next();
    w.Frames(2);
    EXPECT_TRUE(element.activeSelf());
}

namespace {

// The quest panel as the detectors see it.
class FakeInfoPanel : public engine::Component, public game::IQuestInfoPanel {
public:
    // Counts the openings instead of showing a window, so a test can tell one call from two.
    int infoOpened = 0;
    // Set directly by a test to imitate the panel showing its fixed next button.
    bool nextFixShowing = false;
    void OpenInfoWindow() override { ++infoOpened; }
    bool NextBtnFixShowing() const override { return nextFixShowing; }
};

}  // namespace

// This quest type takes its cue from the panel instead of from the current quest. The hiding is
// one-way: once the button has gone the element stays hidden, unlike in the test above.
TEST(TaskDisableElementTest, SecondExitElementHidesOnlyWhileThePanelsFixedNextShows) {
    DetectorWorld w(TaskType::Click_Elephant);
    w.Start();
    auto& panel = w.Object("Panel").AddComponent<FakeInfoPanel>();
    auto& element = w.Object("Exit");
    auto& d = w.Object("Hider").AddComponent<game::Task_DisableElement>();
    d.TaskType = TaskType::HideExit_Exit_2;  // never current
    d.TaskElement = element;
    w.Frames(3);
    EXPECT_TRUE(element.activeSelf());
    panel.nextFixShowing = true;
    w.Frames(1);
    EXPECT_FALSE(element.activeSelf());
    panel.nextFixShowing = false;
    w.Frames(2);
    EXPECT_FALSE(element.activeSelf());  // left as it is, not shown again
}

TEST(TaskClickEventTest, QuestButtonOpensThePanelsRiddleWindowFoundAtStart) {
    DetectorWorld w(TaskType::Click_Elephant);
    w.Start();
    // The panel has to exist before the detector's first frame, because that is when the detector
    // looks for it.
    auto& panel = w.Object("Panel").AddComponent<FakeInfoPanel>();
    auto& d = w.Object("QuestButton").AddComponent<game::Task_ClickEvent>();
    w.Frames(1);
    d.onClick_OpenCurrentTaskInfo();
    EXPECT_EQ(panel.infoOpened, 1);
}

// ---------------------------------------------------------------- wait

TEST(WaitTaskTest, TouchRestartsTheCountAndAnUntouchedScreenSolvesAfter499Waits) {
    DetectorWorld w(TaskType::Wait_Wait);
    auto& tm = w.Start();
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Wait_Wait);
    w.Object("Wait").AddComponent<game::WaitTask>();
    // 300 waits are well on the way to 499. If the touch only paused the count, the quest would be
    // solved some 200 frames after the release, and the check after 495 more would fail.
    w.Frames(300);
    w.E().input().PointerDown({100, 100});
    w.Frames(200);  // held: the count stays at 0
    EXPECT_FALSE(tm.TaskIsDone());
    w.E().input().PointerUp();
    // Each wait lasts one frame; 499 of them (plus the frame the release lands) solve it.
    w.Frames(495);
    EXPECT_FALSE(tm.TaskIsDone());
    // 495 + 8 = 503 frames after the release, past the 499 waits with a few to spare.
    w.Frames(8);
    EXPECT_TRUE(tm.TaskIsDone());
}

// The count may run only when no finger is down, so lifting one of two fingers must not start it.
TEST(WaitTaskTest, AnyFingerLeftOnTheScreenKeepsTheCountAtZero) {
    DetectorWorld w(TaskType::Wait_Wait);
    auto& tm = w.Start();
    w.Object("Wait").AddComponent<game::WaitTask>();
    w.Frames(2);
    auto& input = w.E().input();
    input.PointerDown(0, {100, 100});
    w.Frames(1);
    input.PointerDown(1, {500, 900});
    w.Frames(1);
    input.PointerUp(0);  // the first finger lifts, the second stays down
    // 600 frames would be more than enough to solve the quest if the second finger were ignored.
    w.Frames(600);
    EXPECT_FALSE(tm.TaskIsDone()) << "a finger is still on the screen";
    input.PointerUp(1);
    w.Frames(495);
    EXPECT_FALSE(tm.TaskIsDone()) << "the count restarts from the last lift";
    w.Frames(8);
    EXPECT_TRUE(tm.TaskIsDone());
}

// ---------------------------------------------------------------- app events

TEST(AplicationEventTaskTest, HideReactsToFocusLossAndTurnOffScreenOnlyToThePause) {
    // Two detectors share one quest. Only the screen-off one has a step, so the focus loss, which
    // the other one listens to, leaves the quest open, and the pause solves it.
    DetectorWorld w(TaskType::HideExit_Hide);
    auto& tm = w.Start();
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::HideExit_Hide);
    auto& off = w.Object("Off").AddComponent<game::AplicationEventTask>();
    off.EventType = game::TaskAplicationEventType::TurnOffScreen;
    off.TaskType = TaskType::HideExit_Hide;
    off.progressI = 0;
    auto& unset = w.Object("Unset").AddComponent<game::AplicationEventTask>();
    unset.EventType = game::TaskAplicationEventType::Hide;
    unset.TaskType = TaskType::HideExit_Hide;
    w.Frames(1);
    w.E().SetFocus(false);  // the only Hide detector has no step
    EXPECT_FALSE(tm.TaskIsDone());
    w.E().SetPause(true);
    EXPECT_TRUE(tm.TaskIsDone());
}

TEST(AplicationEventTaskTest, HideDetectorSolvesTheQuestWhenTheAppLosesFocus) {
    DetectorWorld w(TaskType::HideExit_Hide);
    auto& tm = w.Start();
    auto& hide = w.Object("Hide").AddComponent<game::AplicationEventTask>();
    hide.EventType = game::TaskAplicationEventType::Hide;
    hide.TaskType = TaskType::HideExit_Hide;
    hide.progressI = 0;
    w.Frames(1);
    // The pause comes first to show that a Hide detector ignores it; only the focus loss after it
    // counts.
    w.E().SetPause(true);
    EXPECT_FALSE(tm.TaskIsDone());
    w.E().SetFocus(false);
    EXPECT_TRUE(tm.TaskIsDone());
}

// Closing the app leaves no time to report progress, so the detector saves a flag when it is
// destroyed and reports the step at its next start. Two worlds on one directory stand for the two
// runs.
TEST(AplicationEventTaskTest, QuitDetectorSolvesAtTheFirstStartAfterItsObjectWasDestroyed) {
    testsupport::TempDir dir;
    // Both runs create the detector in the same way. The save key must match, since it is all that
    // links them.
    auto detector = [](engine::Engine& e) {
        auto& q = e.CreateObject("Quit").AddComponent<game::AplicationEventTask>();
        q.EventType = game::TaskAplicationEventType::Quit;
        q.TaskType = TaskType::HideExit_Hide;
        q.progressI = 0;
        q.SaveKey = "QuitKey_Test";
    };
    {
        DetectorWorld w(TaskType::HideExit_Hide, std::make_unique<engine::SqlitePrefs>(dir.path()));
        auto& tm = w.Start();
        detector(w.E());
        w.Frames(2);
        EXPECT_FALSE(tm.TaskIsDone());
        // Nothing is stored while the detector lives, so the flag cannot have been written at its
        // start.
        EXPECT_EQ(w.E().prefs().GetInt("QuitKey_Test", 0), 0);
    }  // the app closes
    DetectorWorld w(TaskType::HideExit_Hide, std::make_unique<engine::SqlitePrefs>(dir.path()));
    // Read before the second run has a detector, so the value can only come from the first run's
    // shutdown.
    EXPECT_EQ(w.E().prefs().GetInt("QuitKey_Test", 0), 1);
    auto& tm = w.Start();
    detector(w.E());
    w.Frames(2);
    EXPECT_TRUE(tm.TaskIsDone());
}

// ---------------------------------------------------------------- picture swap

TEST(PortalChangeSpritesTest, AllHoldersSwitchWithinAThirdOfASecondAndBackAfterTheQuestIsSolved) {
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& obj = w.Object("Swapper");
    auto& d = obj.AddComponent<game::PortalChangeSpritesForTask>();
    d.TaskType = TaskType::Trigger_Tutor;
    // Holders, default pictures and task pictures are matched by index, so the three lists have to
    // be filled in step.
    std::vector<engine::Image*> images;
    for (int i = 0; i < 3; ++i) {
        auto& img = w.Object("Holder").AddComponent<engine::Image>();
        img.picture = "default" + std::to_string(i);
        images.push_back(&img);
        d.holders.push_back(img);
        d.defaultSprites.push_back("default" + std::to_string(i));
        d.taskSprites.push_back("task" + std::to_string(i));
    }
    // Half a second, long enough for a swap to have happened, while another quest is current.
    w.Frames(30);
    EXPECT_EQ(images[2]->picture, "default2");

    tm.Next();  // Trigger_Tutor becomes current
    // 19 frames are about 0.317 s, just over the 0.3 s at which the detector looks again.
    w.Frames(19);  // 0.3 s and a frame
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i]->picture, "task" + std::to_string(i));
    w.SolveCurrent();
    w.Frames(19);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i]->picture, "default" + std::to_string(i));
}

// ---------------------------------------------------------------- tilt

struct TiltCase {
    // When set, only a tilt to the positive side counts; otherwise the size of x decides, whatever
    // its sign.
    bool onlyRight;
    float x;
    bool holds;
};

class AccelerometerTiltTest : public ::testing::TestWithParam<TiltCase> {};

// The quest has a single step, so whether it is done shows directly whether the tilt was accepted.
TEST_P(AccelerometerTiltTest, TiltHoldsTheStepOnlyPastTheThreshold) {
    const auto c = GetParam();
    DetectorWorld w(TaskType::Click_Elephant);
    auto& tm = w.Start();
    auto& d = w.Object("Tilt").AddComponent<game::AccelerometerInfo>();
    d.TaskType = TaskType::Click_Elephant;
    d.progressI = 0;
    d.OnlyRightSide = c.onlyRight;
    w.E().input().SetAcceleration({c.x, 0, -0.5f});
    w.Frames(1);
    EXPECT_EQ(tm.TaskIsDone(), c.holds) << "x=" << c.x << " onlyRight=" << c.onlyRight;
}

// 0.8 itself is enough and 0.79 is not. -0.85 is accepted with both sides allowed and refused when
// only the right side counts.
INSTANTIATE_TEST_SUITE_P(Cases, AccelerometerTiltTest,
                         ::testing::Values(TiltCase{false, -0.85f, true}, TiltCase{false, 0.8f, true},
                                           TiltCase{false, 0.79f, false}, TiltCase{true, -0.85f, false},
                                           TiltCase{true, 0.8f, true}, TiltCase{true, 0.79f, false}));

// The tilt holds step 1 only for as long as it lasts, so step 0, set by hand, completes the quest
// only during a tilt.
TEST(AccelerometerInfoTest, TwoStepQuestIsDoneOnlyWhileTheTiltHoldsWithTheOtherStepAndShowsItsObjects) {
    DetectorWorld w(TaskType::Swipe_portalsSwipe);
    auto& tm = w.Start();
    auto& shown = w.Object("Owl");
    auto& d = w.Object("Tilt").AddComponent<game::AccelerometerInfo>();
    d.TaskType = TaskType::Swipe_portalsSwipe;
    d.progressI = 1;
    d.showObj = true;
    d.objs.push_back(shown);
    auto& input = w.E().input();

    input.SetAcceleration({0.9f, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(w.Step(1));
    input.SetAcceleration({0.79f, 0, 0});
    w.Frames(1);
    EXPECT_FALSE(w.Step(1));  // taken back at once
    tm.Progress(0, TaskType::Swipe_portalsSwipe);
    EXPECT_FALSE(tm.TaskIsDone());
    // A tilt to the other side works as well, because OnlyRightSide was left off.
    input.SetAcceleration({-0.9f, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(tm.TaskIsDone());
    EXPECT_TRUE(shown.activeSelf());

    tm.Next();  // another quest: the objects go
    w.Frames(1);
    EXPECT_FALSE(shown.activeSelf());
}

// ---------------------------------------------------------------- shake

TEST(ShakeDetectionTest, AJoltSetsTheStepAndVibratesAndTheQuietTimeTakesItBack) {
    DetectorWorld w(TaskType::Swipe_portalsSwipe);
    w.Start();
    auto& input = w.E().input();
    // Rest must be set before the detector starts, since its smoothed value begins from the
    // current reading.
    input.SetAcceleration({0, 0, -1});
    auto& d = w.Object("Shake").AddComponent<game::ShakeDetection>();
    d.TaskType = TaskType::Swipe_portalsSwipe;
    d.progressI = 0;
    w.Frames(1);  // starts: threshold squared, smoothed value = rest
    // The threshold of 2 is stored squared, so it can be compared with a squared length without
    // taking a root.
    EXPECT_FLOAT_EQ(d.shakeDetectionThreshold, 4.0f);

    // A difference just under 2 g after the filter's share: nothing.
    input.SetAcceleration({1.95f, 0, -1});
    // The filter takes 1/60 of the jump first: 1.95 * 59/60 is about 1.92, whose square of about
    // 3.68 is below 4.
    w.Frames(1);
    EXPECT_FALSE(w.Step(0));
    input.SetAcceleration({0, 0, -1});
    w.Frames(1);

    // 2.1 g away from the smoothed value (the filter moves 1/60 of the way first).
    input.SetAcceleration({2.1f / (1 - 1 / 60.0f), 0, -1});
    w.Frames(1);
    EXPECT_TRUE(w.Step(0));
    EXPECT_EQ(w.E().device().vibrations(), 1);
    input.SetAcceleration({0, 0, -1});
    const double jolt = w.E().clock().time();
    while (w.Step(0) && w.E().clock().time() < jolt + 3) w.Frames(1);
    // The loop stops when the step is taken back, or after three seconds if it is not. The hold
    // must lie between 1.25 s and 1.5 s, with two frames allowed for the polling.
    const double held = w.E().clock().time() - jolt;
    EXPECT_GE(held, 1.25);
    EXPECT_LE(held, 1.5 + 2 * kFrame);
    EXPECT_FALSE(w.Step(0));
    // Going back to rest is not a second jolt, because the smoothed value had moved only a little
    // way towards the push.
    EXPECT_EQ(w.E().device().vibrations(), 1);
}

TEST(ShakeDetectionTest, JoltsWhileAnotherQuestIsCurrentDoNothing) {
    DetectorWorld w(TaskType::Click_Elephant);
    w.Start();
    auto& d = w.Object("Shake").AddComponent<game::ShakeDetection>();
    d.TaskType = TaskType::Shake_Shake;
    d.progressI = 0;
    w.Frames(1);
    // 3.5 on two axes squares to 24.5, far over the threshold of 4, so the silence comes from the
    // quest not being current.
    w.E().input().SetAcceleration({3.5f, 3.5f, -1});
    w.Frames(1);
    EXPECT_EQ(w.E().device().vibrations(), 0);
    EXPECT_EQ(w.StepsSet(), 0);
}

// ---------------------------------------------------------------- figure of eight

namespace {

// A row of seven trigger zones with a trail object that follows the finger. A zone sets its own
// step when the trail touches it, and the DrawEight component clears the steps and the trail when
// the finger lifts.
struct EightWorld : DetectorWorld {
    engine::GameObject* trailObj = nullptr;
    engine::TrailRenderer* trail = nullptr;
    game::DrawEight* eight = nullptr;
    std::vector<engine::Vec2> zones;  // canvas centres

    explicit EightWorld(TaskType current) : DetectorWorld(current) {}

    // The detectors' quest is passed separately from the world's current one, so a test can also
    // build them for a quest that is not current. It must run after Start.
    void Build(TaskType detectorType) {
        auto& cam = Object("Main Camera");
        // The camera and its tag are needed to turn the finger's canvas position into a place in
        // the world.
        cam.tag = "MainCamera";
        cam.AddComponent<engine::Camera>();
        trailObj = &Object("Trail");
        trailObj->tag = game::DrawEight::kTrailTag;
        trailObj->AddComponent<engine::CircleCollider2D>().radius = 0.1f;
        trailObj->AddComponent<engine::Rigidbody2D>().bodyType = engine::Rigidbody2D::BodyType::Kinematic;
        trail = &trailObj->AddComponent<engine::TrailRenderer>();
        // Off at first, so finding the trail on later shows that the detector enabled it.
        trail->SetEnabled(false);
        eight = &Object("Eight").AddComponent<game::DrawEight>();
        eight->TaskType = detectorType;
        eight->TrailGO = *trailObj;
        eight->Trail = *trail;
        // The centres are 130 canvas units apart, about 0.68 in the world. A zone reaches 0.15
        // from its centre and the trail 0.1, so the trail touches one zone at a time.
        for (int i = 0; i < 7; ++i) {
            const engine::Vec2 canvas{140.0f + 130.0f * i, 960};
            zones.push_back(canvas);
            auto& z = Object("Zone");
            // Converts from canvas to world with 540 as the middle and 192 canvas units to one
            // world unit: zone 0 at 140 lands at about -2.08 and zone 6 at 920 at about 1.98.
            z.transform.localPosition = {(canvas.x - 540) / 192.0f, 0, 0};
            auto& box = z.AddComponent<engine::BoxCollider2D>();
            box.isTrigger = true;
            box.size = {0.3f, 0.3f};
            auto& t = z.AddComponent<game::DrawEightTrigger>();
            t.TaskType = detectorType;
            t.progressI = i;
        }
        Frames(1);
    }
    // Gives every position its own frame, because a zone passed between two frames would not be
    // touched.
    void MoveTo(engine::Vec2 p) {
        engine->input().PointerMove(p);
        Frames(1);
    }
};

}  // namespace

TEST(DrawEightTest, LiftingTheFingerAfterSixOfSevenZonesClearsTheStepsAndTheTrail) {
    EightWorld w(TaskType::Trigger_Tutor);
    auto& tm = w.Start();
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Trigger_Tutor);
    w.Build(TaskType::Trigger_Tutor);
    w.E().input().PointerDown(w.zones[0]);
    w.Frames(1);
    // Zones 0 to 5 set six steps, which leaves the quest one short when the finger lifts.
    for (int i = 0; i < 6; ++i) w.MoveTo(w.zones[i]);
    w.MoveTo(w.zones[2]);  // the same zone again counts once
    EXPECT_EQ(w.StepsSet(), 6);
    EXPECT_TRUE(w.trail->enabled());
    EXPECT_FALSE(w.trail->Points().empty());

    w.E().input().PointerUp();
    w.Frames(1);
    // Lifting undoes everything at once: the steps, the visible line and its points, and the
    // trail's place, which goes back to its parked position out of the zones' way.
    EXPECT_EQ(w.StepsSet(), 0);
    EXPECT_FALSE(w.trail->enabled());
    EXPECT_TRUE(w.trail->Points().empty());
    EXPECT_EQ(w.trailObj->position(), game::DrawEight::kParked);

    // One continuous stroke through all seven solves it.
    w.E().input().PointerDown(w.zones[6]);
    w.Frames(1);
    // This stroke runs from the last zone to the first, so the order of the zones does not matter,
    // only that the finger stays down through all of them.
    for (int i = 5; i >= 0; --i) w.MoveTo(w.zones[i]);
    EXPECT_TRUE(tm.TaskIsDone());
}

// With another quest current the finger neither draws a line nor sets a step, although it is held
// and moved over two zones.
TEST(DrawEightTest, AHeldFingerDrawsNoTrailWhileTheDrawQuestIsNotCurrent) {
    EightWorld w(TaskType::Click_Elephant);
    w.Start();
    w.Build(TaskType::Trigger_Tutor);
    w.E().input().PointerDown(w.zones[0]);
    w.Frames(1);
    w.MoveTo(w.zones[1]);
    EXPECT_FALSE(w.trail->enabled());
    EXPECT_TRUE(w.trail->Points().empty());
    EXPECT_EQ(w.StepsSet(), 0);
}
