/*
 * Checks quest type names, the step flags of a single quest, and the quest manager from an empty
 * store to the last solved quest. The manager tests start a QuestWorld, move it on with Progress,
 * Next, Skip or SolveCurrent, and read the outcome from the manager, the prefs, the recorded
 * analytics and the panel. A restart is played by closing one world and building another over the
 * same folder, so only what was stored carries over. Tests that need a special starting state put
 * it in the prefs before the world is built.
 */
#include "support/game/quest_world.h"

#include "quests/Task.h"
#include "quests/TaskType.h"

#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"

#include <gtest/gtest.h>

using namespace gametest;
using game::Task;
using game::TaskManager;
using game::TaskType;

namespace {

// Opens a new store over the folder at each call, so a later world reads what an earlier one saved
// there.
std::unique_ptr<engine::IPrefs> StoreIn(const TempDir& dir) { return std::make_unique<engine::SqlitePrefs>(dir.path()); }

}  // namespace

// ---------------------------------------------------------------- catalogue

TEST(TaskTypeTest, EveryNameRoundTripsAndUnknownOnesAreRefused) {
    // The cast relies on the type values running from 0 to kTaskTypeCount - 1 without gaps.
    for (int v = 0; v < game::kTaskTypeCount; ++v) {
        auto type = static_cast<TaskType>(v);
        EXPECT_EQ(game::ParseTaskType(game::TaskTypeName(type)), type) << v;
    }
    EXPECT_EQ(game::TaskTypeName(TaskType::Click_Money), "Click_Money");
    EXPECT_EQ(game::TaskTypeName(TaskType::TriggerAccelerometer_8andSide), "TriggerAccelerometer_8andSide");
    EXPECT_EQ(game::TaskTypeName(TaskType::Click_OkTutor), "Click_OkTutor");
    // A value outside the catalogue is named by its number, while turning that number back into a
    // type is refused below.
    EXPECT_EQ(game::TaskTypeName(static_cast<TaskType>(52)), "52");
    // Names are matched with their case, so the lower-case spelling is unknown.
    EXPECT_EQ(game::ParseTaskType("click_money"), std::nullopt);
    EXPECT_EQ(game::TaskTypeFromValue(52), std::nullopt);
    EXPECT_EQ(game::TaskTypeFromValue(-1), std::nullopt);
    EXPECT_EQ(game::TaskStepCount(static_cast<TaskType>(99)), std::nullopt);
}

TEST(TaskTest, SevenStepQuestIsDoneOnlyWhenEveryDistinctStepIsSet) {
    Task t(TaskType::Trigger_8, 7, "a", "d", "n");
    // Seven calls set six distinct steps, 0 to 5, and leave step 6 open.
    for (int i : {0, 1, 2, 3, 4, 5, 5}) t.SetProgress(i);  // a repeat does not count twice
    EXPECT_FALSE(t.Done());
    t.ResetProgress(10000);  // a detector with no step set, disabled
    // Resetting ignores an index out of range, where setting clamps it. If -1 were clamped to 0
    // here, step 0 would be cleared and the count below would be 5.
    t.ResetProgress(-1);
    EXPECT_EQ(std::count(t.progressSteps().begin(), t.progressSteps().end(), true), 6);
    t.SetProgress(9);  // clamped onto the last step
    EXPECT_TRUE(t.progressSteps()[6]);
    EXPECT_TRUE(t.Done());
    EXPECT_TRUE(t.isDone());
    // A done quest can still lose a step but cannot get it back: step 3 stays clear, so Done()
    // finds six of seven.
    t.ResetProgress(3);
    t.SetProgress(3);  // a done quest takes no more steps, but Done() looks again
    EXPECT_FALSE(t.Done());

    Task low(TaskType::Trigger_8, 7, "a", "d", "n");
    // Clamping works at the low end too: -3 lands on step 0.
    low.SetProgress(-3);
    EXPECT_TRUE(low.progressSteps()[0]);
}

// ---------------------------------------------------------------- a fresh game

TEST(TaskManagerTest, FreshStoreOffersThirtyFiveQuestsInTheFixedOrder) {
    QuestWorld w;
    auto& tm = w.Start();
    const auto offered = w.OpenTypes();
    // Fatal on failure, because the slice below needs at least five entries.
    ASSERT_EQ(offered.size(), 35u);
    EXPECT_EQ(offered, OfferedOrder());
    EXPECT_EQ(std::vector<TaskType>(offered.begin(), offered.begin() + 5),
              (std::vector<TaskType>{TaskType::Click_Elephant, TaskType::Trigger_Tutor, TaskType::Click_RedPortalTutor,
                                     TaskType::Click_Unicorn, TaskType::Click_Money}));
    // These four are in the catalogue but are not offered, which is why 39 types give 35 open
    // quests.
    for (auto never : {TaskType::HideExit_Exit, TaskType::HideExit_Exit_2, TaskType::HideExit_Exit_3,
                       TaskType::Click_OkTutor})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), never), 0) << game::TaskTypeName(never);
    EXPECT_EQ(tm.TaskTypes().size(), 39u);

    EXPECT_EQ(tm.GetQuestNumber(), 1);
    // This number runs three ahead of the quest number: 4 against 1 here, and 38 against 35 at the
    // last quest.
    EXPECT_EQ(tm.GetCurrentTaskNumber(), 4);
    EXPECT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Elephant);
    const Task& first = *tm.currentTask();
    EXPECT_EQ(first.adviceKey(), "AdviceClick_Elephant");
    EXPECT_EQ(first.descriptionKey(), "DescriptionClick_Elephant");
    EXPECT_EQ(first.answerKey(), "AnswerClick_Elephant");
    // This is also the prefs key under which the quest's skip count is stored.
    EXPECT_EQ(first.SkipKey(), "SkipKeyClick_Elephant");
    // The "text:" prefix tells a looked-up text from a raw key.
    EXPECT_EQ(w.panel->texts.back(), (game::TaskTexts{"text:AdviceClick_Elephant", "text:DescriptionClick_Elephant",
                                                      "text:AnswerClick_Elephant"}));
    // Step counts follow the catalogue's rule.
    for (auto& t : tm.Tasks()) {
        const auto steps = t->progressSteps().size();
        switch (t->taskType()) {
            case TaskType::Click_10OnDownPortal: EXPECT_EQ(steps, 10u); break;
            case TaskType::Click_WordPortal:
            case TaskType::Trigger_8:
            case TaskType::Trigger_Tutor: EXPECT_EQ(steps, 7u); break;
            case TaskType::Swipe_portalsSwipe: EXPECT_EQ(steps, 2u); break;
            default: EXPECT_EQ(steps, 1u) << game::TaskTypeName(t->taskType());
        }
    }
}

TEST(TaskManagerTest, AQuestMissingFromTheTextTableShowsItsRawKeys) {
    QuestWorld w;
    // Only keys that start with "Advice" come back empty, yet all three raw keys are expected: one
    // missing text makes the whole set fall back. The lookup is replaced before Start(), since the
    // panel gets its first texts there.
    w.texts = [](const std::string& key) { return key.rfind("Advice", 0) == 0 ? std::string() : "text:" + key; };
    w.Start();
    EXPECT_EQ(w.panel->texts.back(),
              (game::TaskTexts{"AdviceClick_Elephant", "DescriptionClick_Elephant", "AnswerClick_Elephant"}));
}

// ---------------------------------------------------------------- progress

TEST(TaskManagerTest, ProgressCountsOnlyForTheCurrentUnsolvedQuestAndClampsIntoItsSteps) {
    QuestWorld w;
    auto& tm = w.Start();
    // Solving the one-step quest first makes a seven-step quest current, which leaves room for
    // partial progress.
    w.SolveCurrent();  // Click_Elephant
    ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Trigger_Tutor);
    auto* eight = tm.currentTask();

    tm.Progress(0, TaskType::Trigger_8);  // another quest's detector
    EXPECT_EQ(std::count(eight->progressSteps().begin(), eight->progressSteps().end(), true), 0);
    for (int i : {0, 1, 2, 3, 4, 5, 5}) tm.Progress(i, TaskType::Trigger_Tutor);
    tm.ResetProgress(10000, TaskType::Trigger_Tutor);  // unset detector step: no effect, no failure
    // Step 2 is set at this point. Had this reset been accepted, the single step added below could
    // not finish the quest.
    tm.ResetProgress(2, TaskType::Trigger_8);           // wrong type: ignored
    EXPECT_FALSE(tm.TaskIsDone());
    EXPECT_TRUE(w.panel->doneOpenedAt.size() == 1);  // the elephant's only

    tm.Progress(9, TaskType::Trigger_Tutor);  // lands on step 6
    EXPECT_TRUE(tm.TaskIsDone());
    // The key ends in the numeric value of the type, here 49 for Trigger_Tutor, so changing the
    // enum's values would detach stored results from their quests.
    EXPECT_EQ(w.engine->prefs().GetInt("SaveKey_IsDone49"), 1);
    // Without a step index the reset is for the whole quest, and a solved quest refuses that as
    // well.
    tm.ResetProgress(TaskType::Trigger_Tutor);  // a solved quest keeps its steps
    EXPECT_TRUE(tm.TaskIsDone());
}

TEST(TaskManagerTest, SolvingStoresTheQuestPlaysWinAndOpensTheDoneWindowAtOnceOrAfterTwoSeconds) {
    QuestWorld w;
    auto& tm = w.Start();
    tm.Progress(0, TaskType::Click_Elephant);
    ASSERT_EQ(w.panel->doneOpenedAt.size(), 1u);
    // No frame is run between the solving step and this check, so the window has to open within
    // the Progress call itself.
    EXPECT_EQ(w.panel->doneOpenedAt[0], 0.0);
    EXPECT_EQ(w.engine->prefs().GetInt("SaveKey_IsDone37"), 1);
    ASSERT_FALSE(w.engine->audio().played().empty());
    EXPECT_EQ(w.engine->audio().played().back().clip, "win");
    auto done = w.analytics->Named("quest_done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].parameters, (contracts::ParamMap{{"quest", int32_t{1}}, {"type", std::string("Click_Elephant")}}));
    EXPECT_FALSE(done[0].withoutBaseParameters);
    // The solved quest stays current until the done window moves on.
    EXPECT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Elephant);

    tm.Next();
    // Unlike the first quest, this one opens its done window with a delay.
    for (int i = 0; i < 7; ++i) tm.Progress(i, TaskType::Trigger_Tutor);
    // At 60 frames a second two seconds are 120 frames, so after 119 the window must still be
    // closed and the next frame opens it.
    w.Frames(119);
    EXPECT_EQ(w.panel->doneOpenedAt.size(), 1u);
    w.Frames(1);
    ASSERT_EQ(w.panel->doneOpenedAt.size(), 2u);
    // Compared with a tolerance because the time is a sum of many frame lengths that are not exact
    // in binary.
    EXPECT_NEAR(w.panel->doneOpenedAt[1], 2.0, 1e-9);
}

TEST(TaskManagerTest, ASceneChangeRestartsTheCurrentQuestAndKeepsTheOneManager) {
    QuestWorld w;
    auto& tm = w.Start();
    w.SolveCurrent();
    // Four of seven steps leave the quest unsolved, so there is partial progress for the scene
    // change to drop.
    for (int i = 0; i < 4; ++i) tm.Progress(i, TaskType::Trigger_Tutor);

    w.engine->LoadSceneAsync("Other");
    w.Frames(2);
    // Comparing addresses shows that the very same manager lived through the load, not an equal
    // new one.
    ASSERT_EQ(&w.Manager(), &tm);
    EXPECT_EQ(w.engine->FindObjectsOfType<TaskManager>().size(), 1u);
    EXPECT_EQ(tm.GetCurrentTaskType(), TaskType::Trigger_Tutor);
    // Read through the manager again after the load, so the steps belong to the quest that is
    // current now.
    const auto& steps = tm.currentTask()->progressSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), true), 0);
    // The new scene's panel got the texts.
    EXPECT_EQ(w.panel->texts.back().description, "text:DescriptionTrigger_Tutor");
}

// ---------------------------------------------------------------- advancing

TEST(TaskManagerTest, SkipCountsOrderTheQuestsAcrossRestarts) {
    // Declared outside the blocks, so the folder outlives each world that stores into it.
    TempDir dir;
    {
        QuestWorld w(StoreIn(dir));
        auto& tm = w.Start();
        for (int i = 0; i < 3; ++i) w.SolveCurrent();  // the tutorial quests
        ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Unicorn);
        const int number = tm.GetQuestNumber();
        tm.Skip();
        EXPECT_EQ(tm.GetQuestNumber(), number);  // a skip does not move the numbering
        // A skipped quest goes to the end of the open list at once, without waiting for a restart.
        EXPECT_EQ(w.OpenTypes().back(), TaskType::Click_Unicorn);
        ASSERT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Money);
        tm.Skip();
        EXPECT_EQ(w.engine->prefs().GetInt("SkipKeyClick_Unicorn"), 1);
        auto skips = w.analytics->Named("quest_skip");
        // Both skips are reported. The first carries number 4, as three quests were solved before
        // it.
        ASSERT_EQ(skips.size(), 2u);
        EXPECT_EQ(skips[0].parameters,
                  (contracts::ParamMap{{"quest", int32_t{4}}, {"type", std::string("Click_Unicorn")}}));
    }
    {
        QuestWorld w(StoreIn(dir));
        auto& tm = w.Start();
        auto open = w.OpenTypes();
        // Three of the 35 quests are solved, and the two skipped ones still count as open.
        ASSERT_EQ(open.size(), 32u);
        EXPECT_EQ(open[0], TaskType::Trigger_8);
        // With one skip each, the two come after every unskipped quest and keep their places in
        // the fixed order relative to each other.
        EXPECT_EQ(std::vector<TaskType>(open.end() - 2, open.end()),
                  (std::vector<TaskType>{TaskType::Click_Unicorn, TaskType::Click_Money}));
        // Clear every never-skipped quest, then skip the unicorn a second time.
        while (tm.GetCurrentTaskType() != TaskType::Click_Unicorn) w.SolveCurrent();
        tm.Skip();
        EXPECT_EQ(w.engine->prefs().GetInt("SkipKeyClick_Unicorn"), 2);
    }
    {
        QuestWorld w(StoreIn(dir));
        w.Start();
        // The order follows the skip count: money with one skip now comes before the unicorn with
        // two, the reverse of the previous run.
        EXPECT_EQ(w.OpenTypes(), (std::vector<TaskType>{TaskType::Click_Money, TaskType::Click_Unicorn}));
    }
}

TEST(TaskManagerTest, ANegativeStoredSkipCountCountsAsNeverSkipped) {
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    // The -4 is taken as 0, so the elephant keeps its first place among the unskipped quests,
    // while one skip puts the tutorial quest behind the other 34.
    prefs->SetInt("SkipKeyClick_Elephant", -4);
    prefs->SetInt("SkipKeyTrigger_Tutor", 1);
    engine::LogCapture log;
    QuestWorld w(std::move(prefs));
    w.Start();
    auto open = w.OpenTypes();
    ASSERT_EQ(open.size(), 35u);
    EXPECT_EQ(open.front(), TaskType::Click_Elephant);
    EXPECT_EQ(open.back(), TaskType::Trigger_Tutor);
    EXPECT_TRUE(log.Contains("skip count -4 under \"SkipKeyClick_Elephant\" is negative"));
}

// One row of the rating test: the stored rating value, then the number of windows opened by two
// moments. Both numbers are running totals, so 1 and 2 mean one more window after the skip.
struct RatingCase {
    int rated;
    int windowsAtTenth;
    int windowsAfterSkipAtTenth;
};

class TenthQuestTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(TenthQuestTest, TheTenthQuestOffersTheRatingWindowUntilThePlayerHasRated) {
    const auto c = GetParam();
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    // For 0 the key is left out entirely, so that row covers a player with nothing stored.
    if (c.rated) prefs->SetInt("PlayerRatedSaveKey", c.rated);
    QuestWorld w(std::move(prefs));
    auto& tm = w.Start();
    // Eight solves lead to the ninth quest, where no window is due yet; the ninth solve arrives at
    // the tenth.
    for (int i = 0; i < 8; ++i) w.SolveCurrent();
    EXPECT_EQ(w.rateWindowsOpened, 0);
    w.SolveCurrent();
    ASSERT_EQ(tm.GetQuestNumber(), 10);
    EXPECT_EQ(w.rateWindowsOpened, c.windowsAtTenth);
    // A skip does not move the numbering, so the next quest is the tenth again and an unrated
    // player gets a second window.
    tm.Skip();
    EXPECT_EQ(w.rateWindowsOpened, c.windowsAfterSkipAtTenth);
    w.SolveCurrent();  // the eleventh quest
    EXPECT_EQ(w.rateWindowsOpened, c.windowsAfterSkipAtTenth);
}

// Both 1 and -1 suppress the window, so a negative stored value counts as rated too.
INSTANTIATE_TEST_SUITE_P(Rated, TenthQuestTest,
                         ::testing::Values(RatingCase{0, 1, 2}, RatingCase{1, 0, 0}, RatingCase{-1, 0, 0}));

TEST(TaskManagerTest, SolvingEveryQuestLeavesNoCurrentQuestNowOrAfterARestart) {
    TempDir dir;
    {
        QuestWorld w(StoreIn(dir));
        auto& tm = w.Start();
        // Leaves exactly one of the 35 quests open, to check the numbers at the very end of the
        // list.
        for (int i = 0; i < 34; ++i) w.SolveCurrent();
        EXPECT_EQ(tm.GetCurrentTaskType(), TaskType::Swipe_portalsSwipe);
        EXPECT_EQ(tm.GetQuestNumber(), 35);
        EXPECT_EQ(tm.GetCurrentTaskNumber(), 38);
        EXPECT_EQ(tm.OpenQuestCount(), 1);
        w.SolveCurrent();
        EXPECT_TRUE(tm.TaskIsNull());
        EXPECT_EQ(tm.currentTask(), nullptr);
        // With no quest left the type still reads as Click_Money, so callers must ask TaskIsNull()
        // before relying on it. The Progress call below uses that type and must do nothing.
        EXPECT_EQ(tm.GetCurrentTaskType(), TaskType::Click_Money);
        EXPECT_FALSE(tm.TaskIsDone());
        EXPECT_FALSE(tm.GetAdviceIsOpen());
        tm.Skip();  // nothing to skip
        tm.Progress(0, TaskType::Click_Money);
        EXPECT_TRUE(w.analytics->Named("quest_skip").empty());

        auto done = w.analytics->Named("quest_done");
        // One event per quest, numbered 1 to 35 in order, so neither a gap nor a repeat gets by.
        ASSERT_EQ(done.size(), 35u);
        for (int i = 0; i < 35; ++i)
            EXPECT_EQ(contracts::TextForm(*done[static_cast<size_t>(i)].parameters.Find("quest")), std::to_string(i + 1));
    }
    QuestWorld w(StoreIn(dir));
    auto& tm = w.Start();
    EXPECT_TRUE(tm.TaskIsNull());
    EXPECT_EQ(tm.currentTask(), nullptr);
}

TEST(TaskManagerTest, AnOpenedHintIsRememberedPerQuestAndReportedOnce) {
    QuestWorld w;
    auto& tm = w.Start();
    EXPECT_FALSE(tm.GetAdviceIsOpen());
    tm.SetAdviceIsOpen();
    tm.SetAdviceIsOpen();  // the panel reopens a bought hint
    EXPECT_TRUE(tm.GetAdviceIsOpen());
    // The hint flag is keyed by the type's name, whereas the solved flag uses its number.
    EXPECT_EQ(w.engine->prefs().GetInt("Click_ElephantSaveKey_OpenAdvice"), 1);
    auto hints = w.analytics->Named("quest_hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].parameters, (contracts::ParamMap{{"quest", int32_t{1}}, {"type", std::string("Click_Elephant")}}));
    w.SolveCurrent();
    // The next quest has its own flag, so an opened hint does not carry over to it.
    EXPECT_FALSE(tm.GetAdviceIsOpen());
}
