// Quest manager rules a screen or a tester leans on: a hint is reported when it is first
// opened (not on a later reopening), clearing a step clears exactly that step, the finger
// bar is left alone by ordinary quests, and missing scene parts are said in the log.
#include "support/game/quest_world.h"

#include "quests/Task.h"
#include "quests/TaskType.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace gametest;
using game::Task;
using game::TaskType;

namespace {

// Counts the bar calls without acting on them, so a test can show that none was made.
class RecordingPortal : public engine::Component, public game::IPortalScreen {
public:
    int closed = 0, toggled = 0;
    void CloseBar() override { ++closed; }
    void OnClick_LeftBar(bool) override { ++toggled; }
};

}  // namespace

TEST(QuestRules, AHintIsReportedAtItsFirstOpeningOnly) {
    QuestWorld w;
    auto& tm = w.Start();
    tm.SetAdviceIsOpen();
    EXPECT_EQ(w.analytics->Named("quest_hint").size(), 1u) << "the first opening is the one reported";
    // The same quest is still current, so this second opening must leave the count at one.
    tm.SetAdviceIsOpen();
    EXPECT_EQ(w.analytics->Named("quest_hint").size(), 1u);
}

TEST(QuestRules, ClearingAStepClearsThatStepOnly) {
    Task t(TaskType::Trigger_8, 7, "a", "d", "n");
    // With all seven steps set, the counts below fall from 7 to 6 to 5, so each reset takes
    // exactly one step. Indexes 0 and 6 are the two ends of the range.
    for (int i = 0; i < 7; ++i) t.SetProgress(i);
    t.ResetProgress(0);
    EXPECT_FALSE(t.progressSteps()[0]);
    EXPECT_EQ(std::count(t.progressSteps().begin(), t.progressSteps().end(), true), 6);
    t.ResetProgress(6);
    EXPECT_FALSE(t.progressSteps()[6]);
    EXPECT_EQ(std::count(t.progressSteps().begin(), t.progressSteps().end(), true), 5);
}

TEST(QuestRules, OrdinaryQuestsLeaveTheFingerBarAlone) {
    QuestWorld w;
    auto& tm = w.Start();
    // The portal is in the scene before the first quest is solved, so a bar call from any of the
    // solves below would be counted.
    auto& portal = w.engine->CreateObject("Portal").AddComponent<RecordingPortal>();
    for (int i = 0; i < 12 && tm.currentTask(); ++i) w.SolveCurrent();
    EXPECT_EQ(portal.closed, 0);
    EXPECT_EQ(portal.toggled, 0);
}

TEST(QuestRules, MissingScenePartsAreSaidInTheLog) {
    // Declared before the world, so it captures from the manager's start and outlives the world.
    engine::LogCapture log;
    QuestWorld w;
    w.Start();
    auto& tm = w.Manager();
    // No rating window template: the tenth quest is due one.
    tm.RateWindow = nullptr;
    while (tm.currentTask() && tm.GetQuestNumber() < game::TaskManager::kRateQuestNumber) w.SolveCurrent();
    // The loop ends on reaching kRateQuestNumber, so this message has to come from arriving at
    // that quest, before the skip below.
    EXPECT_TRUE(log.Contains("[Quests] the rating window is due but no rating window template is set"));
    EXPECT_TRUE(log.Contains("Квест_001_пройден")) << "each solved quest is logged with its number";
    tm.Skip();
    // A skip keeps the quest number, so the line carries kRateQuestNumber itself, padded to three
    // digits as 10 becomes 010.
    EXPECT_TRUE(log.Contains(fmt::format("Квест_{:03}_пропущен", game::TaskManager::kRateQuestNumber)))
        << "a skipped quest is logged with its number";
}

TEST(QuestRules, AScreenWithoutACanvasSaysWhyItHasNoPanel) {
    // The engine is set up by hand because the scene must hold a manager and no canvas.
    engine::Engine e;
    e.container().BindInstance<contracts::IAnalytics>(std::make_shared<RecordingAnalytics>());
    int made = 0;
    e.RegisterScene("Bare", [&](engine::Engine& en) {
        auto& tm = en.CreateObject("TaskManager").AddComponent<game::TaskManager>();
        tm.panelTemplate = [&](engine::GameObject&) -> game::ITaskPanel* {
            ++made;
            return nullptr;
        };
    });
    engine::LogCapture log;
    e.LoadSceneNow("Bare");
    // Zero calls show that the template is not even tried without a canvas, which its null result
    // alone could not tell.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.Contains("[Quests] scene \"Bare\" has no canvas for the quest panel"));
}

TEST(QuestRules, ARatingWindowDueOnAScreenWithoutACanvasSaysWhy) {
    engine::Engine e;
    e.container().BindInstance<contracts::IAnalytics>(std::make_shared<RecordingAnalytics>());
    int opened = 0;
    e.RegisterScene("Bare", [&](engine::Engine& en) {
        en.CreateObject("TaskManager").AddComponent<game::TaskManager>().RateWindow = [&](engine::GameObject&) {
            ++opened;
        };
    });
    e.LoadSceneNow("Bare");
    auto& tm = *game::TaskManager::Instance();
    // Capturing starts after the load, so the message can only come from the quests advancing.
    engine::LogCapture log;
    while (tm.currentTask() && tm.GetQuestNumber() < game::TaskManager::kRateQuestNumber) {
        // A solved quest stays current until Next(), so the type read here holds for the whole
        // inner loop.
        const auto type = tm.GetCurrentTaskType();
        for (int i = 0; i < static_cast<int>(tm.currentTask()->progressSteps().size()); ++i) tm.Progress(i, type);
        tm.Next();
    }
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(log.Contains("[Quests] scene \"Bare\" has no canvas for the rating window"));
}

TEST(QuestRules, ADestroyedManagerNoLongerFollowsSceneLoads) {
    QuestWorld w;
    auto& tm = w.Start();
    w.engine->Destroy(tm.gameObject());
    w.Frames(1);
    ASSERT_EQ(game::TaskManager::Instance(), nullptr);
    w.engine->RegisterScene("Empty", [](engine::Engine&) {});
    // Capturing starts once the manager is gone, so quest lines from the world's own start cannot
    // be taken for a rebuild.
    engine::LogCapture log;
    w.engine->LoadSceneAsync("Empty");
    w.Frames(2);
    EXPECT_FALSE(log.Contains("[Quests] current quest")) << "a gone manager rebuilt its quests";
}
