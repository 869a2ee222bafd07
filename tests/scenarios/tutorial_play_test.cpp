// The first-run tutorial on the play screen, from a fresh install, in the orders a player
// takes through it: following each bubble, ignoring them all and solving the first quest
// with two fingers, choosing the wrong portal first, or leaving the game half way. In every
// order no bubble stays over the done window, and the tutorial ends with its last word and
// "Got this", which finishes it for good.
#include "bootstrap/Splash.h"
#include "entry_gift/EntryGiftLogic.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Scan.h"
#include "quests/TaskManager.h"
#include "quests/TaskType.h"
#include "texts/Localizator.h"

#include "engine/ui/Graphic.h"

#include "support/InProcessGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Script = std::vector<std::string>;

constexpr const char* kDone = "name:Canvas/TaskPanel/DoneWindow";

std::string Text(const char* key) { return game::Localizator::GetTextValue(game::Language::ENG, key); }

// A fresh install that has answered the privacy window and taken the welcome gift (both
// come before the tutorial and are not its concern); no consent form, no adverts.
class Game {
public:
    explicit Game(const fs::path& dir)
        : _game(dir / "data", testsupport::WriteLocalResources(dir / "resources"), [](engine::IPrefs& p) {
              p.SetInt(game::Splash::PolicyAcceptedKey, 1);
              p.SetInt(entry_gift::EntryGiftLogic::AchievedKey, 1);
          }) {}

    // Runs the lines; returns the first error, or "" when all went through.
    std::string Do(const Script& lines) {
        for (const auto& line : lines)
            if (auto a = _driver->Execute(line); !a.ok) return line + ": " + a.line;
        return "";
    }

    // From the start screen to the play screen, closing any interstitial on the way.
    std::string Play() {
        if (auto e = Reach("StartScreen"); !e.empty()) return e;
        if (auto e = Do({"tap click:OnClick_Play"}); !e.empty()) return e;
        if (auto e = Reach("Game"); !e.empty()) return e;
        return Do({"wait 0.5"});
    }

    // The tutorial's pictures and texts drawn over what `sel` shows, by path.
    std::vector<std::string> TutorialOver(const std::string& sel) {
        std::string why;
        auto target = _driver->Resolve(sel, &why);
        if (!target || !target->object) return {why};
        const auto seen = hosts::ScanVisible(*_engine);  // back to front
        auto at = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.object == target->object; });
        if (at == seen.end()) return {"nothing shows " + sel};
        const auto r = at->rect;
        std::vector<std::string> over;
        for (auto it = at + 1; it != seen.end(); ++it) {
            if (!it->object || it->path.rfind("TutorialCanvas/", 0) != 0 || !it->object->GetComponent<engine::Graphic>())
                continue;
            const auto& o = it->rect;
            if (o.x < r.x + r.w && r.x < o.x + o.w && o.y < r.y + r.h && r.y < o.y + o.h) over.push_back(it->path);
        }
        return over;
    }

    int Pref(const std::string& key) { return _engine->prefs().GetInt(key, 0); }

private:
    std::string Reach(const std::string& scene) { return _game.Reach(scene); }

    testsupport::InProcessGame _game;
    std::unique_ptr<engine::Engine>& _engine = _game.engine;
    std::unique_ptr<hosts::Driver>& _driver = _game.driver;
};

// One finger holds the blue portal, a second taps the risen elephant.
const Script kHoldBlue = {"press name:Canvas/Game/UpPortal", "wait 0.8"};
const Script kTapElephant = {"tap name:Canvas/Game/MaskUP/Elephant 1", "release", "waitfor click:OnClick_Done_Next",
                             "wait 0.3"};
const Script kFollowPanel = {"expect visible name:Step0", "tap click:onClick_OpenCurrentTaskInfo", "wait 0.5",
                             "expect visible name:Step1", "tap click:OnClick_CloseTutorWindow", "wait 0.5",
                             "expect visible name:Step2"};

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Order {
    const char* name;
    Script toDone;  // from the play screen to the first quest's done window
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class TutorialOrderTest : public ::testing::TestWithParam<Order> {};

TEST_P(TutorialOrderTest, NoBubbleCoversTheDoneWindowAndTheLastStepFinishesTheTutorial) {
    testsupport::TempDir dir("pr-tutorial");
    Game game(dir.path());
    ASSERT_EQ(game.Play(), "");
    ASSERT_EQ(game.Do(GetParam().toDone), "");
    ASSERT_EQ(game.Do({"expect visible " + std::string(kDone)}), "");
    EXPECT_EQ(game.TutorialOver(kDone), std::vector<std::string>{}) << "tutorial objects over the done window";
    EXPECT_EQ(game.Pref("Tutorial"), 0);

    ASSERT_EQ(game.Do({"tap click:OnClick_Done_Next", "wait 0.5", "expect visible name:LastStep",
                       "expect text name:LastStep/Panel/Text \"" + Text("Tutorial 5") + "\"",
                       "expect text name:LastStep/Panel/GotThis/Label \"" + Text("Tutorial 6") + "\""}),
              "");
    EXPECT_EQ(game.Pref("TutorialLastStep"), 1);
    ASSERT_EQ(game.Do({"tap click:OnClick_Done", "wait 0.3", "expect absent name:LastStep", "expect pref Tutorial 1"}), "");
    EXPECT_EQ(game.Do({"expect quest Trigger_Tutor"}), "");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TutorialOrderTest,
    ::testing::Values(
        Order{"ignoring every bubble, two fingers straight on the portal and the elephant",
              Script{"expect visible name:Step0"} + kHoldBlue + kTapElephant},
        Order{"following each bubble", kFollowPanel + kHoldBlue + kTapElephant},
        Order{"the red portal first", kFollowPanel +
                                          Script{"press name:Canvas/Game/DownPortal", "wait 0.5", "release", "wait 0.5",
                                                 "expect visible name:Step3"} +
                                          kHoldBlue + Script{"expect visible name:Step4"} + kTapElephant}),
    [](const auto& info) { return "Order" + std::to_string(info.index); });

TEST(TutorialPortalStepsTest, LettingGoOfTheBluePortalPointsBackToIt) {
    testsupport::TempDir dir("pr-tutorial");
    Game game(dir.path());
    ASSERT_EQ(game.Play(), "");
    // Not reached yet: the first bubble stays.
    EXPECT_EQ(game.Do({"press name:Canvas/Game/UpPortal", "wait 0.3", "expect visible name:Step0", "release", "wait 1",
                       "expect visible name:Step0", "press name:Canvas/Game/DownPortal", "wait 0.3", "release",
                       "wait 1", "expect visible name:Step0"}),
              "");
    EXPECT_EQ(game.Do(kFollowPanel + Script{"press name:Canvas/Game/UpPortal", "wait 0.3", "expect visible name:Step4",
                                            "release", "wait 0.3", "expect visible name:Step3", "expect absent name:Step4"}),
              "");
    // With the charge spent (three openings above, twelve here) the blue portal refuses to
    // open: no elephant to point at.
    Script spend;
    for (int i = 0; i < 12; ++i) spend = spend + Script{"press name:Canvas/Game/DownPortal", "wait 0.3", "release", "wait 0.8"};
    EXPECT_EQ(game.Do(spend + Script{"expect pref EnergySaveKey 0", "press name:Canvas/Game/UpPortal", "wait 0.3",
                                     "expect visible name:Step3", "expect absent name:Step4", "release"}),
              "");
}

// A player who leaves the game on the done window, or on the last step before "Got this",
// finds the tutorial's last step again on the play screen; it does not start over.
TEST(TutorialRestartTest, LeavingAfterTheFirstQuestResumesAtTheLastStep) {
    testsupport::TempDir dir("pr-tutorial");
    {
        Game game(dir.path());
        ASSERT_EQ(game.Play(), "");
        ASSERT_EQ(game.Do(kHoldBlue + kTapElephant), "");
    }
    for (int run = 0; run < 2; ++run) {
        Game game(dir.path());
        ASSERT_EQ(game.Play(), "");
        ASSERT_EQ(game.Do({"expect quest Trigger_Tutor", "expect absent name:Step0", "expect visible name:LastStep"}), "")
            << "run " << run;
        EXPECT_EQ(game.Pref("Tutorial"), 0);
        // The first time the player leaves again without answering.
        if (run == 0) continue;
        ASSERT_EQ(game.Do({"tap click:OnClick_Done", "wait 0.3", "expect absent name:LastStep", "expect pref Tutorial 1"}), "");
    }
    Game game(dir.path());
    ASSERT_EQ(game.Play(), "");
    EXPECT_EQ(game.Do({"expect absent name:LastStep", "expect absent name:Step0"}), "");
}

}  // namespace
