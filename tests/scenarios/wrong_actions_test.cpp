// For every offered quest, the mistake a player is likely to make must leave the quest open,
// and the action its answer names must then solve it, at the same place. Each row starts the
// real game headless on a store where the quests before it are solved, so the row's quest is
// current on the first screen it plays on.
#include "bootstrap/Splash.h"
#include "entry_gift/EntryGiftLogic.h"
#include "hosts/headless/Driver.h"
#include "portal/Game.h"
#include "quests/TaskManager.h"
#include "quests/TaskType.h"
#include "engine/ui/UiQuery.h"

#include "support/InProcessGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::TaskType;
using Script = std::vector<std::string>;

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------- gestures

constexpr const char* kUp = "name:Canvas/Game/UpPortal";
constexpr const char* kDown = "name:Canvas/Game/DownPortal";

std::string Thing(const char* portal, const std::string& name) {
    return std::string(portal == kUp ? "name:Canvas/Game/MaskUP/" : "name:Canvas/Game/MaskDOWN/") + name;
}

// Opens a portal `times` times, lifting the finger at once: each thing barely shows and sinks.
Script Pass(const char* portal, int times) {
    Script s;
    for (int i = 0; i < times; ++i) s = s + Script{std::string("press ") + portal, "release", "wait 0.2"};
    return s;
}

// A finger held on a portal until its thing is up; it stays down.
Script Hold(const char* portal) { return {std::string("press ") + portal, "wait 0.8"}; }

// The holding finger lifts and the thing sinks back.
Script Lift() { return {"release", "wait 0.5"}; }

// Holds a portal until its thing is up and lifts the finger.
Script Rise(const char* portal) { return Hold(portal) + Lift(); }

// Holds a portal until its thing is up, taps `target` (a selector) with a second finger, lifts.
Script RiseAndTap(const char* portal, const std::string& target) {
    return Hold(portal) + Script{"tap " + target + " 1"} + Lift();
}

Script OpenBar() { return {"tap click:OnClick_LeftBar", "wait 1.5"}; }

// Chooses a category of the random finger; its list starts again at its first thing.
Script Category(int c) {
    return OpenBar() + Script{"tap click:OnClick_RandomUpObj_SetCategory(" + std::to_string(c) + ")", "wait 0.3",
                              "tap click:OnClick_LeftBar", "wait 1.5"};
}

// Chooses a finger of its own; that slides the bar back.
Script Finger(int i) { return OpenBar() + Script{"tap click:OnClick_ChangeFinger(" + std::to_string(i) + ")", "wait 1.5"}; }

// The `entry`-th thing of category `c` out of the upper portal, tapped.
Script CategoryThing(int c, int entry, const std::string& name) {
    return Category(c) + Pass(kUp, entry) + RiseAndTap(kUp, Thing(kUp, name));
}

// The held finger moved through the points, a pause of two frames at each.
Script Stroke(const std::vector<std::pair<int, int>>& points) {
    Script s;
    for (auto [x, y] : points) s = s + Script{"move " + std::to_string(x) + "," + std::to_string(y), "frames 2"};
    return s;
}

// Back and forth over a risen upper thing.
const std::vector<std::pair<int, int>> kRub = {{540, 700}, {420, 650}, {660, 650}, {420, 650}, {660, 650}};

// Opens the quest's riddle window.
Script Riddle() { return {"waitfor click:onClick_OpenCurrentTaskInfo", "tap click:onClick_OpenCurrentTaskInfo", "wait 0.5"}; }

const char* kEight = "path 540,330 840,640 540,1030 240,1330 540,1660 840,1330 540,1030 240,640 540,330 2";

// ---------------------------------------------------------------- the table

enum class Screen { Play, Start };

struct Row {
    TaskType type;
    Screen screen;
    const char* mistake;  // what the wrong action is, for the failure message
    Script wrong;
    Script right;
};

void PrintTo(const Row& row, std::ostream* os) { *os << game::TaskTypeName(row.type) << ", " << row.mistake; }

std::vector<Row> Rows() {
    // A fresh play screen in random mode shows the animals: kitten, elephant, unicorn, king;
    // the first press takes the second. Food: corn, ice cream, tea, shaker. Wonders: rainbow,
    // device, phone, leg, lady's hand, skeleton arm. The lower portal: money, ten, owl,
    // mushroom, balloon.
    return {
        {TaskType::Click_Elephant, Screen::Play, "a tap beside the elephant",
         Hold(kUp) + Script{"beside above " + Thing(kUp, "Elephant") + " 1"}, Script{"tap " + Thing(kUp, "Elephant") + " 1"} + Lift()},
        {TaskType::Trigger_Tutor, Screen::Play, "the eight in two strokes",
         {"path 540,330 840,640 540,1030 240,1330 1", "path 540,1660 840,1330 540,1030 240,640 540,330 1"}, {kEight}},
        {TaskType::Click_RedPortalTutor, Screen::Play, "the blue portal pressed", Rise(kUp) + Script{"wait 0.5"},
         Rise(kDown)},
        {TaskType::Click_Unicorn, Screen::Play, "one straight pass over the unicorn",
         Pass(kUp, 1) + Script{std::string("press ") + kUp, "wait 0.8"} +
             Stroke({{400, 560}, {440, 590}, {480, 620}, {520, 650}, {560, 680}, {600, 710}, {640, 740}, {680, 770}}),
         Stroke(kRub) + Script{"release"}},
        {TaskType::Click_Money, Screen::Play, "a tap beside the money",
         Hold(kDown) + Script{"beside below " + Thing(kDown, "Money") + " 1"}, Script{"tap " + Thing(kDown, "Money") + " 1"} + Lift()},
        {TaskType::Trigger_8, Screen::Play, "a ring around the upper portal only",
         {"path 540,330 840,640 540,1030 240,640 540,330 1.5"}, {kEight}},
        {TaskType::Click_Corn, Screen::Play, "the ice cream tapped", CategoryThing(1, 1, "IceCream"),
         CategoryThing(1, 0, "Corn")},
        {TaskType::Click_RedPortal, Screen::Play, "the red portal of the play screen pressed", Rise(kDown),
         OpenBar() + Script{"tap click:OnClick_OpenRandomOffer", "wait 0.5", "tap name:Canvas/Game/ADSWindow/Panel/RedPortal"}},
        {TaskType::Click_WordMistake, Screen::Play, "another word of the riddle tapped",
         Riddle() + Script{"tap text:TaskDescription:hidden"}, {"tap text:TaskDescription:mistaek"}},
        {TaskType::Click_Rainbow, Screen::Play, "the device tapped", CategoryThing(2, 1, "Device"),
         CategoryThing(2, 0, "Rainbow")},
        {TaskType::Click_IceCream, Screen::Play, "the corn tapped", CategoryThing(1, 0, "Corn"),
         RiseAndTap(kUp, Thing(kUp, "IceCream"))},
        {TaskType::Click_WordPortal, Screen::Start, "six knocks on the portal word", [] {
             Script s;
             for (int i = 0; i < 6; ++i) s = s + Script{"tap name:Canvas/Title/Logo3", "wait 0.1"};
             return s;
         }(),
         {"tap name:Canvas/Title/Logo3"}},
        {TaskType::Wait_Wait, Screen::Play, "a touch half way through the wait", {"wait 4.5", "tap 950,1000", "wait 4.5"},
         {"tap 950,1000", "wait 10"}},
        {TaskType::Click_MoreGames, Screen::Start, "a tap beside the more-games button",
         {"beside right click:OnClick_MoreGames 0"}, {"tap click:OnClick_MoreGames"}},
        {TaskType::Click_CyborgHand, Screen::Play, "the thumbs-up finger",
         Finger(1) + RiseAndTap(kUp, Thing(kUp, "ThumbsUp")), Finger(2) + RiseAndTap(kUp, Thing(kUp, "MechanicalArm"))},
        {TaskType::Click_Cat, Screen::Play, "the elephant tapped", RiseAndTap(kUp, Thing(kUp, "Elephant")),
         CategoryThing(0, 0, "Kitten")},
        {TaskType::Click_TaskYes, Screen::Play, "OK pressed in the riddle window",
         Riddle() + Script{"tap click:OnClick_CloseTutorWindow"},
         Riddle() + Script{"waitfor name:Canvas/TaskPanel/InfoWindow/Panel/TaskYes/YesButton",
                           "tap name:Canvas/TaskPanel/InfoWindow/Panel/TaskYes/YesButton"}},
        {TaskType::Click_MansInBlackDevice, Screen::Play, "the rainbow tapped", CategoryThing(2, 0, "Rainbow"),
         RiseAndTap(kUp, Thing(kUp, "Device"))},
        {TaskType::Click_RateGames, Screen::Start, "the more-games button", {"tap click:OnClick_MoreGames"},
         {"tap click:OnClick_Rate"}},
        {TaskType::Click_Leader, Screen::Play, "the unicorn tapped", Pass(kUp, 1) + RiseAndTap(kUp, Thing(kUp, "Unicorn")),
         RiseAndTap(kUp, Thing(kUp, "King"))},
        {TaskType::Click_DarkSkinFinger, Screen::Play, "the light-skinned finger",
         Finger(0) + RiseAndTap(kUp, Thing(kUp, "Finger")), Finger(3) + RiseAndTap(kUp, Thing(kUp, "DarkFinger"))},
        {TaskType::Click_Leg, Screen::Play, "the leg tapped, not rubbed", CategoryThing(2, 3, "Leg"),
         Category(2) + Pass(kUp, 3) + Script{std::string("press ") + kUp, "wait 0.8"} + Stroke(kRub) + Script{"release"}},
        {TaskType::Click_BigPalm, Screen::Play, "a tap beside the thumbs-up",
         Finger(1) + Hold(kUp) + Script{"beside above " + Thing(kUp, "ThumbsUp") + " 1"},
         Script{"tap " + Thing(kUp, "ThumbsUp") + " 1"} + Lift()},
        {TaskType::Click_WordPalm, Screen::Start, "the hand word tapped, not rubbed", {"tap name:Canvas/Title/Logo1"},
         {"path 200,350 880,350 200,350 880,350 1"}},
        {TaskType::Click_MobileTarrowind, Screen::Play, "the device tapped", CategoryThing(2, 1, "Device"),
         RiseAndTap(kUp, Thing(kUp, "Phone"))},
        {TaskType::Click_NotTouchPortals, Screen::Play, "the upper portal tapped", {std::string("tap ") + kUp, "wait 1"},
         {"tap 950,1000"}},
        {TaskType::Click_BloodFinger, Screen::Play, "the dark-skinned finger",
         Finger(3) + RiseAndTap(kUp, Thing(kUp, "DarkFinger")), Finger(4) + RiseAndTap(kUp, Thing(kUp, "RingFinger"))},
        {TaskType::Click_Tea, Screen::Play, "the ice cream tapped", CategoryThing(1, 1, "IceCream"),
         RiseAndTap(kUp, Thing(kUp, "Tea"))},
        {TaskType::HideExit_Hide, Screen::Play, "the screen switched off and on, the game kept in front",
         {"pause on", "wait 0.5", "pause off", "wait 0.5"}, {"focus off", "wait 0.5", "focus on"}},
        {TaskType::Click_10OnDownPortal, Screen::Play, "nine taps on the ten", [] {
             Script s = Pass(kDown, 1) + Hold(kDown);
             for (int i = 0; i < 9; ++i) s.push_back("tap " + Thing(kDown, "Ten") + " 1");
             return s;
         }(),
         Script{"tap " + Thing(kDown, "Ten") + " 1"} + Lift()},
        {TaskType::Click_BackBluePortal, Screen::Play, "the play screen's blue portal", Rise(kUp),
         {"leave click:OnClick_Back StartScreen", "wait 0.5", "tap name:Canvas/BluePortal"}},
        {TaskType::Click_BluePortalSwipe, Screen::Play, "one straight swipe across the blue portal",
         {"path 300,800 780,800 0.5", "wait 1"}, {"path 420,800 660,800 420,800 660,800 420,800 1"}},
        {TaskType::Click_RateFive, Screen::Start, "four stars",
         {"tap click:OnClick_Rate", "waitfor click:OnClick_Star(3)", "tap click:OnClick_Star(3)", "wait 1.5"},
         {"tap click:OnClick_Rate", "waitfor click:OnClick_Star(4)", "tap click:OnClick_Star(4)"}},
        {TaskType::Click_Back, Screen::Play, "the play screen's back button",
         {"leave click:OnClick_Back StartScreen", "wait 0.5"}, Riddle() + Script{"tap text:TaskDescription:Back"}},
        {TaskType::Swipe_portalsSwipe, Screen::Play, "each portal swiped on its own",
         {"path 540,650 540,950 0.3", "path 540,1150 540,1450 0.3"}, {"path 540,700 540,1000 540,1300 540,1450 0.5"}},
    };
}

// ---------------------------------------------------------------- running a row

// A returning player: privacy answered, tutorial and gift behind, rated, four fingers unlocked
// (the random one still locked, so its offer shows), the maximum booster, and every quest
// before `row` solved.
void Seed(engine::IPrefs& p, const Row& row) {
    p.SetInt(game::Splash::PolicyAcceptedKey, 1);
    p.SetInt(entry_gift::EntryGiftLogic::AchievedKey, 1);
    for (const char* key : {"Tutorial", "TutorialLastStep", "Part1_Isdone_SaveKey"}) p.SetInt(key, 1);
    p.SetInt(game::TaskManager::PlayerRatedSaveKey, 1);
    for (int i = 0; i <= 4; ++i) p.SetInt(game::Game::FingerButtonKey + std::to_string(i), 1);
    p.SetInt(game::Game::EnrgBoosterSaveKey, 2);
    p.SetInt(game::Game::EnergySaveKey, 15);
    for (TaskType t : game::kFixedTaskOrder) {
        if (t == row.type) break;
        p.SetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
    }
}

class Game {
public:
    explicit Game(const Row& row)
        : _game(_dir.path() / "data", testsupport::WriteLocalResources(_dir.path() / "resources"),
                [&row](engine::IPrefs& p) { Seed(p, row); }) {}

    // Runs one command; "beside SIDE SEL F" taps with finger F 40 px past that side (above,
    // below, right) of what SEL shows, "leave SEL SCENE" taps SEL and waits for SCENE.
    // Returns the error, or "" when it went through.
    std::string Do(const std::string& line) {
        if (line.rfind("beside ", 0) == 0) {
            std::istringstream words(line.substr(7));
            std::string side, selector, finger, why;
            words >> side >> selector >> finger;
            auto target = _driver->Resolve(selector, &why);
            if (!target || !target->object) return line + ": " + why;
            auto r = engine::VisibleRect(*target->object);
            if (!r) return line + ": nothing visible";
            const float x = side == "right" ? r->x + r->w + 40 : r->x + r->w / 2;
            const float y = side == "above" ? r->y - 40 : side == "below" ? r->y + r->h + 40 : r->y + r->h / 2;
            return Do("tap " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " " + finger);
        }
        if (line.rfind("leave ", 0) == 0) {
            const auto space = line.rfind(' ');
            if (auto e = Do("tap " + line.substr(6, space - 6)); !e.empty()) return e;
            return Reach(line.substr(space + 1));
        }
        auto a = _driver->Execute(line);
        return a.ok ? "" : line + ": " + a.line;
    }
    std::string Do(const Script& s) {
        for (const auto& line : s)
            if (auto e = Do(line); !e.empty()) return e;
        return "";
    }

    std::string Reach(const std::string& scene) { return _game.Reach(scene); }

    std::string Current() const {
        auto* tm = game::TaskManager::Instance();
        return tm && !tm->TaskIsNull() ? game::TaskTypeName(tm->GetCurrentTaskType()) : "none";
    }
    bool Solved(TaskType t) const {
        return _engine->prefs().GetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 0) == 1;
    }

private:
    testsupport::TempDir _dir{"pr-wrong-action"};
    testsupport::InProcessGame _game;
    std::unique_ptr<engine::Engine>& _engine = _game.engine;
    std::unique_ptr<hosts::Driver>& _driver = _game.driver;
};

class WrongActionTest : public ::testing::TestWithParam<Row> {};

TEST_P(WrongActionTest, LeavesTheQuestOpenAndTheAnswersActionThenSolvesIt) {
    const Row& row = GetParam();
    const std::string type = game::TaskTypeName(row.type);
    Game game(row);
    ASSERT_EQ(game.Reach("StartScreen"), "");
    // The remote test switch holds the top-left corner for the run's first seconds.
    for (int i = 0; i < 60 && game.Do("expect absent click:RemoteSwitcher.Press").size(); ++i) game.Do("wait 0.2");
    if (row.screen == Screen::Play) {
        ASSERT_EQ(game.Do("leave click:OnClick_Play Game"), "");
    }
    ASSERT_EQ(game.Do("wait 0.5"), "");
    ASSERT_EQ(game.Current(), type);

    ASSERT_EQ(game.Do(row.wrong), "") << "while trying " << row.mistake;
    ASSERT_EQ(game.Do("wait 0.5"), "");
    EXPECT_EQ(game.Current(), type) << row.mistake << " moved the game on";
    EXPECT_FALSE(game.Solved(row.type)) << row.mistake << " solved " << type;

    ASSERT_EQ(game.Do(row.right), "");
    ASSERT_EQ(game.Do("wait 0.5"), "");
    EXPECT_TRUE(game.Solved(row.type)) << "the answer's action did not solve " << type << " after " << row.mistake;
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, WrongActionTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return game::TaskTypeName(info.param.type); });

TEST(WrongActionTable, HasOneRowForEveryOfferedQuestInTheirOrder) {
    std::vector<std::string> offered, rows;
    for (TaskType t : game::kFixedTaskOrder)
        if (game::TaskStepCount(t)) offered.push_back(game::TaskTypeName(t));
    for (const auto& r : Rows()) rows.push_back(game::TaskTypeName(r.type));
    EXPECT_EQ(rows, offered);
    EXPECT_EQ(rows.size(), 35u);
}

}  // namespace
