/*
 * Checks the quest panel, its two tutorials, the window for an exhausted quest list and the quest
 * button by calling their handlers and reading back windows, texts, animator states and stored
 * flags. All but the percentage test build a PanelWorld. Prefs that imitate an earlier run must be
 * filled before they are moved in, because the quest manager and the tutorial act on them while
 * the world starts. Rewards are granted by hand with Earn(), which lets a test look at the panel
 * both before and after payment. Time passes through Frames() at 60 frames a second.
 */
#include "quests/PanelWorld.h"

#include "bootstrap/Ads.h"
#include "quests/TaskButtonSwitcher.h"
#include "quests/TaskUI.h"
#include "quests/TasklessWindow.h"
#include "quests/Tutorial.h"
#include "quests/Tutorial2.h"
#include "texts/Localizator.h"

#include "engine/core/Engine.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <optional>

using namespace gametest;
using game::TaskType;


// The table pins both ends and the uneven slope between them. From 4 to 20 the result loses 16
// points over 16 numbers, from 20 to 38 it loses 43 over 18. 0 gives 100, and 48 still gives 5
// while 49, 50 and 100 all give 2.
TEST(TaskUITest, ThePercentageFollowsTheFloatStepsAndItsClamps) {
    const std::pair<int, int> cases[] = {{4, 99}, {20, 83}, {38, 40}, {0, 100}, {48, 5}, {49, 2}, {50, 2}, {100, 2}};
    for (auto [n, p] : cases) EXPECT_EQ(game::TaskUI::ProcentFor(n), p) << "n = " << n;
}

TEST(TaskUITest, TheDoneWindowOfTheFirstQuestReads99AndHidesTheOtherWindows) {
    PanelWorld w;
    // The three windows are asked for first so that the checks for hidden windows further down
    // have something to prove.
    w.panel->OpenInfoWindow();
    w.panel->OnClick_Advice();
    w.panel->OnClick_Skip();
    // A fresh game starts at number 4, not 0 or 1, and 4 is the input that yields the 99% in the
    // text.
    ASSERT_EQ(w.Manager().GetCurrentTaskNumber(), 4);
    w.panel->OpenDoneWindow();
    EXPECT_EQ(w.panel->ProcentComplete->text, "You are one of 99% players who completed this quest");
    EXPECT_TRUE(w.On(w.panel->DoneWindow));
    EXPECT_FALSE(w.On(w.panel->InfoWindow));
    EXPECT_FALSE(w.On(w.panel->ADSAdviceWindow));
    EXPECT_FALSE(w.On(w.panel->ADSSkipWindow));
    w.panel->OpenInfoWindow();
    EXPECT_FALSE(w.On(w.panel->InfoWindow)) << "the done window has priority";
}

TEST(TaskUITest, CreationEmptiesTheCounterAndPublishesTheNextButton) {
    PanelWorld w;
    EXPECT_EQ(w.panel->TaskCounter->text, "");
    // Next_btn_Fix belongs to the class, not to one panel, so a newly created panel has to put its
    // own button there.
    EXPECT_EQ(game::TaskUI::Next_btn_Fix, w.panel->Next_btn);
    EXPECT_EQ(w.panel->TaskDescription->text, "text:DescriptionClick_Elephant") << "filled by the manager";
}

TEST(TaskUITest, HintThenSkipThenNextArePaidOnlyWhenTheAdvertRewards) {
    PanelWorld w;
    game::TaskManager::Instance()->Next();  // past the elephant, whose hint button is off
    // The type is remembered because the expected answer text and the check on the end of the list
    // both need it after the manager has moved on.
    const auto first = w.Manager().GetCurrentTaskType();
    w.panel->OpenInfoWindow();
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, true, false, false}));

    w.panel->OnClick_Advice();
    EXPECT_TRUE(w.On(w.panel->ADSAdviceWindow));
    w.panel->onClick_ShowADS(1);
    ASSERT_EQ(w.ads->rewarded->calls.size(), 1u);
    EXPECT_EQ(w.ads->rewarded->calls[0].task, "Advice");
    // Asking for the advert must not change the panel; the buttons and the manager's hint flag
    // move when Earn() reports the reward.
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, true, false, false})) << "nothing before the reward";
    EXPECT_FALSE(w.Manager().GetAdviceIsOpen());
    w.ads->rewarded->Earn();
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(w.panel->AdviceAnimator->currentState(), "TaskInfoAnimationOpenAdvice");
    EXPECT_TRUE(w.Manager().GetAdviceIsOpen());

    w.panel->OnClick_Skip();
    EXPECT_TRUE(w.On(w.panel->ADSSkipWindow));
    w.panel->onClick_ShowADS(2);
    EXPECT_EQ(w.ads->rewarded->calls.back().task, "Skip");
    w.ads->rewarded->Earn();
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{false, false, false, true}));
    // Paying for the skip reveals the answer but keeps the quest current. The list moves on in
    // OnClick_NextSkip().
    EXPECT_EQ(w.panel->Advice->text, "text:Answer" + game::TaskTypeName(first));
    // Reads as "if the info window is on, the next button shows"; a closed window satisfies it as
    // well.
    EXPECT_TRUE(w.panel->NextBtnFixShowing() || !w.On(w.panel->InfoWindow));

    w.panel->OnClick_NextSkip();
    EXPECT_NE(w.Manager().GetCurrentTaskType(), first);
    EXPECT_EQ(w.Manager().Tasks().back()->taskType(), first) << "skipped to the back";
    EXPECT_TRUE(w.On(w.panel->InfoWindow));
    // The hint belongs to a quest, not to the panel, so the buttons return to their first state
    // and the text changes from Answer to Advice.
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, true, false, false})) << "a fresh quest, no hint bought";
    EXPECT_EQ(w.panel->Advice->text, "text:Advice" + game::TaskTypeName(w.Manager().GetCurrentTaskType()));
}

TEST(TaskUITest, AHintPaidInAnEarlierRunIsShownAgainWithoutAnAdvert) {
    TempDir dir;
    {
        // The inner block destroys the first world, and with it the store, before the second one
        // opens the same directory.
        PanelWorld w(std::make_unique<engine::SqlitePrefs>(dir.path()));
        w.Manager().Next();
        w.panel->OpenInfoWindow();
        w.panel->onClick_ShowADS(1);
        w.ads->rewarded->Earn();
    }
    PanelWorld w(std::make_unique<engine::SqlitePrefs>(dir.path()));
    // Each run calls Next() once from the start of the list, so both land on the same quest, the
    // one the stored hint was paid for.
    w.Manager().Next();
    w.panel->OpenInfoWindow();
    // This world has its own advert recorder, so an empty list means the hint came from the store.
    EXPECT_TRUE(w.ads->rewarded->calls.empty());
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, false, true, false})) << "hint shown, skip reachable";
    EXPECT_EQ(w.panel->AdviceAnimator->currentState(), "TaskInfoAnimationOpenAdvice");
}

TEST(TaskUITest, ReopeningTheInfoWindowCoversAHintThatWasNotBought) {
    PanelWorld w;
    w.Manager().Next();
    w.panel->OpenInfoWindow();
    EXPECT_EQ(w.panel->AdviceAnimator->currentState(), "TaskInfoAnimationClosed");
}

TEST(TaskUITest, TheHintButtonIsOffOnlyDuringTheQuestsThatMustNotOfferOne) {
    const std::pair<TaskType, bool> cases[] = {
        {TaskType::Click_Elephant, false},       {TaskType::Trigger_Tutor, false}, {TaskType::Click_RedPortalTutor, false},
        {TaskType::Click_Unicorn, true},         {TaskType::Click_Money, true}};
    for (auto [type, interactable] : cases) {
        SCOPED_TRACE(game::TaskTypeName(type));
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        // Arranges the store so that the wanted type comes up as the current quest; the assertion
        // after construction confirms it before the button is judged.
        MakeCurrent(*prefs, type);
        PanelWorld w(std::move(prefs));
        ASSERT_EQ(w.Manager().GetCurrentTaskType(), type);
        w.Frames(1);
        EXPECT_EQ(w.panel->Advice_BTN->interactable, interactable);
    }
    // Shake_Tutor is never listed in the fixed order, so no store makes it current here.
}

TEST(TaskUITest, DoneThenNextOpensTheNextQuestsInfoAndTheTutorialQuestsWindows) {
    PanelWorld w;
    auto& tm = w.Manager();
    tm.Progress(0, TaskType::Click_Elephant);
    ASSERT_TRUE(tm.TaskIsDone());
    w.panel->OpenDoneWindow();
    // The order matters: OpenInfoWindow() is ignored while the done window is up, so the next
    // quest's info could not appear.
    w.panel->DoneWindow->SetActive(false);  // the done control closes its window first
    w.panel->OnClick_Done_Next();
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Trigger_Tutor);
    EXPECT_TRUE(w.On(w.panel->InfoWindow));
    w.panel->InfoWindow->SetActive(false);
    // Seven frames are about 0.117 s, the first count clearly past 0.1 s; six would land right on
    // the limit.
    w.Frames(7);
    EXPECT_TRUE(w.On(w.panel->InfoWindow)) << "a tutorial quest's info opens again 0.1 s later";

    // With the first tutorial marked finished, closing the info window leads to window 1 of the
    // second tutorial. In the next test the key is unset and the same call shows step 2 of the
    // first one.
    w.engine->prefs().SetInt(game::Tutorial::TutorialKey, 1);
    w.panel->OnClick_CloseTutorWindow();
    EXPECT_TRUE(w.On(w.tutorial2->TutorialWindows[1]));
    // Window 1 is not the last of the three, so the part does not count as done yet.
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial2::Part1DoneKey, 0), 0);
}

TEST(TaskUITest, ConfirmingTheInfoWindowDuringTheFirstRunShowsTutorialStepTwo) {
    PanelWorld w;
    EXPECT_TRUE(w.On(w.tutorial->StepsObj[0])) << "the tutorial starts at step 0";
    w.panel->OnClick_CloseTutorWindow();
    EXPECT_FALSE(w.On(w.tutorial->StepsObj[0]));
    EXPECT_TRUE(w.On(w.tutorial->StepsObj[2]));
    // The event belongs to step 2; starting at step 0 did not raise it.
    EXPECT_EQ(w.tutorialEvents, 1);
}

TEST(TutorialTest, StepsShowUntilDoneAndTheLastStepShowsOnce) {
    PanelWorld w;
    auto& t = *w.tutorial;
    t.OnClick_Step(1);
    EXPECT_EQ((std::vector<bool>{w.On(t.StepsObj[0]), w.On(t.StepsObj[1]), w.On(t.StepsObj[2])}),
              (std::vector<bool>{false, true, false}));
    t.OnClick_Step(7);  // no such step: all hidden, nothing breaks
    EXPECT_FALSE(w.On(t.StepsObj[1]));
    // The list has four steps, 0 to 3, so this passes 4, the nearest index that is out of range.
    // ShownStep() reports -1 when no step is up.
    t.OnClick_Step(static_cast<int>(t.StepsObj.size()));  // one past the last
    EXPECT_EQ(t.ShownStep(), -1);

    // Two flags are kept apart: LastStepKey is written as soon as the last step shows, TutorialKey
    // when the player answers it with OnClick_Done().
    t.LastStep();
    EXPECT_TRUE(w.On(t.StepsObj[3]));
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial::LastStepKey, 0), 1);
    t.OnClick_Done();
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial::TutorialKey, 0), 1);
    EXPECT_FALSE(w.On(t.StepsObj[3]));
    t.LastStep();
    EXPECT_FALSE(w.On(t.StepsObj[3])) << "once per installation";

    t.OnClick_Step(2);
    EXPECT_FALSE(w.On(t.StepsObj[2])) << "finished: no step shows";
    // The count covers the whole test, so steps 0, 1 and 3 and the two indexes out of range raised
    // no event.
    EXPECT_EQ(w.tutorialEvents, 1) << "but step 2 still runs its event";
}

TEST(TutorialTest, TheDoneWindowTakesTheLeadingStepsAwayAndTheLastStepComesAlone) {
    PanelWorld w;
    auto& t = *w.tutorial;
    auto shown = [&] {
        std::vector<bool> v;
        for (auto& s : t.StepsObj) v.push_back(w.On(s));
        return v;
    };
    // On the second pass the done window is still up from the first. Step 2 can nevertheless be
    // shown, and opening the done window again has to remove it.
    for (int step : {0, 2}) {
        t.OnClick_Step(step);
        EXPECT_EQ(t.ShownStep(), step);
        w.panel->OpenDoneWindow();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "step " << step << " over the done window";
        EXPECT_EQ(t.ShownStep(), -1);
    }
    // The last step replaces whatever bubble is up, and a done window leaves it for its answer.
    t.OnClick_Step(1);
    // Step 1 is up when the last step is called for, so the result shows a replacement, not two
    // bubbles side by side.
    t.LastStep();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(t.ShownStep(), 3);
    w.panel->OpenDoneWindow();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
}

TEST(TutorialTest, AStartAfterItsQuestWasSolvedGoesToTheLastStep) {
    struct Case {
        bool solved, lastShown, finished;
        std::vector<bool> steps;  // step 0 and the last step on screen
    };
    // Row three is the subtle one: the last step was shown but not answered, so it comes back at
    // the next start. Row four has the answer stored and shows nothing.
    for (const auto& c : std::vector<Case>{{false, false, false, {true, false}},
                                           {true, false, false, {false, true}},
                                           {true, true, false, {false, true}},
                                           {true, true, true, {false, false}}}) {
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        // The key is the prefix followed by the type's numeric value, so renumbering TaskType
        // would detach solved quests from their stored flags.
        if (c.solved) prefs->SetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(TaskType::Click_Elephant)), 1);
        if (c.lastShown) prefs->SetInt(game::Tutorial::LastStepKey, 1);
        if (c.finished) prefs->SetInt(game::Tutorial::TutorialKey, 1);
        PanelWorld w(std::move(prefs));
        auto& t = *w.tutorial;
        const std::string what = std::string(c.solved ? "solved" : "unsolved") + (c.lastShown ? ", last shown" : "") +
                                 (c.finished ? ", finished" : "");
        EXPECT_EQ((std::vector<bool>{w.On(t.StepsObj[0]), w.On(t.StepsObj.back())}), c.steps) << what;
        // In row two nothing was stored beforehand, so the 1 expected here must be written by the
        // start itself when it brings up the last step.
        EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial::LastStepKey, 0), c.solved ? 1 : 0) << what;
        EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial::TutorialKey, 0), c.finished ? 1 : 0) << what;
    }
}

// Window 2 is the last, and opening it stores Part1DoneKey. From then on opening or closing a
// single window has no effect, which leaves window 2 on screen until CloseAllTutorWindow(), the
// call that still works.
TEST(Tutorial2Test, OpeningTheLastWindowEndsTheTutorialQuestWindows) {
    PanelWorld w;
    auto& t = *w.tutorial2;
    auto on = [&](int i) { return w.On(t.TutorialWindows[static_cast<size_t>(i)]); };
    t.OpenTutorWindow_Part1(1);
    EXPECT_TRUE(on(1));
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial2::Part1DoneKey, 0), 0);
    t.OpenTutorWindow_Part1(2);
    EXPECT_FALSE(on(1));
    EXPECT_TRUE(on(2));
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial2::Part1DoneKey, 0), 1);
    t.CloseTutorWindow_Part1(2);
    EXPECT_TRUE(on(2)) << "no window closes once done";
    t.OpenTutorWindow_Part1(0);
    EXPECT_FALSE(on(0)) << "nor opens";
    t.CloseAllTutorWindow();
    EXPECT_FALSE(on(2));
}

TEST(Tutorial2Test, AWindowIndexOutsideTheListChangesNothing) {
    PanelWorld w;
    auto& t = *w.tutorial2;
    t.OpenTutorWindow_Part1(0);
    // The valid indexes are 0 to 2, so 3 is one past the end and -1 lies just below the start.
    for (int bad : {-1, 3, 7}) {
        t.OpenTutorWindow_Part1(bad);
        t.CloseTutorWindow_Part1(bad);
    }
    EXPECT_FALSE(w.On(t.TutorialWindows[0])) << "opening hides the others first";
    // An index past the end must not be taken for reaching the last window, which would end the
    // part for good.
    EXPECT_EQ(w.engine->prefs().GetInt(game::Tutorial2::Part1DoneKey, 0), 0);
}

TEST(TasklessWindowTest, ShowsOnceWhenNoQuestIsLeft) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        // The second run starts with the flag already stored, as if the window had been shown in
        // an earlier session.
        if (run == 1) prefs->SetInt("TasklessWindow", 1);
        PanelWorld w(std::move(prefs));
        auto& holder = w.engine->CreateObject("Taskless");
        auto& taskless = holder.AddComponent<game::TasklessWindow>();
        auto& window = w.engine->CreateObject("Window", &holder);
        window.SetActive(false);
        taskless.Window = window;
        // Half a second with quests still listed: the window must stay hidden in both runs before
        // the list is emptied.
        w.Frames(30);
        EXPECT_FALSE(window.activeSelf()) << "quests remain";
        while (!w.Manager().TaskIsNull()) w.Manager().Next();
        w.Frames(30);
        EXPECT_EQ(window.activeSelf(), run == 0);
        // Run 0 gets the flag by showing the window; run 1 brought it along and therefore stays
        // hidden.
        EXPECT_EQ(w.engine->prefs().GetInt("TasklessWindow", 0), 1);
        int rateWindows = 0;
        // The hook replaces the real rating window and checks its parent: the object named Canvas,
        // not the window or its holder. It is called in run 1 too, where the window did not show.
        taskless.RateWindow = [&](engine::GameObject& parent) {
            EXPECT_EQ(&parent, w.engine->Find("Canvas"));
            ++rateWindows;
        };
        taskless.OnClick_RteWindow();
        EXPECT_EQ(rateWindows, 1);
    }
}

TEST(TaskButtonSwitcherTest, StaysUnavailableOnTheStartScreenDuringTheFirstRunTutorial) {
    struct Case {
        const char* scene;
        bool tutorialDone;
        bool available;
    };
    for (Case c : {Case{"StartScreen", false, false}, Case{"StartScreen", true, true}, Case{"Game", false, true}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.tutorialDone ? ", tutorial done" : ", first run"));
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        if (c.tutorialDone) prefs->SetInt(game::Tutorial::TutorialKey, 1);
        PanelWorld w(std::move(prefs), c.scene);
        // While the scope lives, new components do not wake, which leaves time to set TaskButton
        // and BtnImg. Holding it in an optional lets reset() end it at a chosen point instead of
        // at the end of the loop body.
        std::optional<engine::Engine::BuildScope> scope(std::in_place, *w.engine);  // wired before it wakes
        auto& obj = w.engine->CreateObject("QuestButton");
        auto& button = obj.AddComponent<engine::Button>();
        auto& img = w.engine->CreateObject("Img", &obj);
        auto& switcher = obj.AddComponent<game::TaskButtonSwitcher>();
        switcher.TaskButton = button;
        switcher.BtnImg = img;
        scope.reset();
        w.Frames(1);
        // Holds for all three cases, even those that end up available, so the later check sees a
        // real change from off to on.
        EXPECT_FALSE(button.interactable) << "unavailable until Init";
        w.Frames(30);
        // The button is held back by the start screen and an unfinished tutorial together; either
        // one alone, as in the second and third case, leaves it available.
        EXPECT_EQ(button.interactable, c.available);
        EXPECT_EQ(img.activeSelf(), c.available);
    }
}

TEST(TaskButtonSwitcherTest, TheAttentionAnimationStartsAfter150CyclesAndStopsWhenPressed) {
    PanelWorld w;
    auto& obj = w.engine->CreateObject("QuestButton");
    auto& attention = w.engine->CreateObject("Attention", &obj);
    attention.SetActive(false);
    // TaskButton and BtnImg stay unset here, so the attention timer has to run without them.
    auto& switcher = obj.AddComponent<game::TaskButtonSwitcher>();
    switcher.Attention = attention;
    int frames = 0;
    // The limit is 3600 frames, one minute, so an animation that does not start fails the
    // assertion below instead of hanging the test.
    while (!attention.activeSelf() && frames < 60 * 60) {
        w.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(attention.activeSelf());
    // Each cycle is one frame and then 0.1 s (7 frames at 60 Hz, as frames land past it).
    const double seconds = frames * kFrame;
    EXPECT_GT(seconds, 15.0);
    // The bound comes to 150 * 0.1333 + 0.5, about 20.5 s. Eight frames a cycle give 1200 frames,
    // or 20 s, which fits.
    EXPECT_LT(seconds, 150 * (kFrame + 0.1 + kFrame) + 0.5);
    // The timer adds a fixed 0.1 per cycle and does not measure time, so it reads about 15 after
    // some 20 s. The odd tail is the rounding error of repeated float addition.
    EXPECT_FLOAT_EQ(switcher.timer, 15.000021f) << "150 additions of 0.1";
    switcher.OnClick_ResetTimer();
    EXPECT_FALSE(attention.activeSelf());
    EXPECT_EQ(switcher.timer, 0);
}
