/*
 * Feeds text commands to a Driver bound to an Engine and compares the one-line answers with exact
 * strings or prefixes, then checks the engine's own state behind them. A command goes through
 * Execute, or a whole stream goes through Run, and may run frames, so elapsed game time is itself
 * a result that many tests measure. Several tables of cases run against one live scene, where an
 * earlier tap changes what a later case reads, so their order matters. Small components defined
 * between the tests stand in for the game: timers, quest detectors and immediate-mode buttons. The
 * Recorder tests go the other way, turning pointer events into script text.
 */
#include "engine/core/Engine.h"
#include "engine/store/MemoryPrefs.h"
#include "hosts/DemoScene.h"
#include "hosts/GameProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Recorder.h"

#include "support/game/quest_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace hosts;

namespace {

// Gives each test a fresh engine with the demo scene loaded, so the tap counter starts at zero and
// no state passes between tests.
struct DriverFixture : ::testing::Test {
    engine::Engine engine;
    // The driver is built from the engine, so it has to be declared after it: members are
    // constructed in declaration order and destroyed in reverse.
    Driver driver{engine, DriverOptions{}};
    void SetUp() override {
        // The scene has to be registered before it can be loaded by name.
        RegisterDemoScene(engine);
        engine.LoadSceneNow("Demo");
    }
    // Returns just the answer's text. A test that needs the quit flag calls Execute itself.
    std::string Say(const std::string& line) { return driver.Execute(line).line; }
};


}  // namespace

TEST(SplitCommandTest, KeepsQuotedPartsWhole) {
    EXPECT_EQ(SplitCommand(R"(expect text name:A "two words")"),
              (std::vector<std::string>{"expect", "text", "name:A", "two words"}));
    // An empty quoted part still counts as a word, giving four words here and not three. Without
    // that, a script could not expect an empty text.
    EXPECT_EQ(SplitCommand(R"(expect text name:A "")"), (std::vector<std::string>{"expect", "text", "name:A", ""}));
    // Inside quotes a backslash keeps the next quote as a character, so the eight characters of
    // the escaped part come out as the four characters of \"hi\" within one word.
    EXPECT_EQ(SplitCommand(R"(x "say \"hi\"")"), (std::vector<std::string>{"x", "say \"hi\""}));
}

// Runs the sample script in the mode that stops at the first failure, so a zero result means that
// no command failed.
TEST_F(DriverFixture, DemoScriptRunsToTheEndAndAnswersEachCommand) {
    std::ifstream script(std::string(PR_SOURCE_DIR) + "/tests/scenarios/demo.txt");
    ASSERT_TRUE(script);
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, false), 0) << out.str();
    std::string line, last;
    int oks = 0;
    // Keeps the last line for the JSON parse below, so demo.txt has to end with a command whose
    // answer is a dump.
    while (std::getline(out, line)) {
        if (line == "ok") ++oks;
        last = line;
    }
    // A lower bound, so the script can gain commands without a change here.
    EXPECT_GE(oks, 12);
    auto dump = nlohmann::json::parse(last);
    EXPECT_EQ(dump["scene"], "Demo");
    bool sawButton = false;
    // The braces build a one-element JSON array, so the button must carry exactly this operation.
    // If the path is not in the dump, the flag stays false and the check after the loop fails.
    for (auto& o : dump["objects"])
        if (o["path"] == "Canvas/AddButton") sawButton = o["ops"] == nlohmann::json{"OnClick_Add"};
    EXPECT_TRUE(sawButton) << last;
}

// One tap brings the counter to 1, the expectation of 5 fails, and the second tap must not run.
TEST_F(DriverFixture, FailingExpectationEndsTheScriptWithItsReason) {
    std::stringstream script("tap click:OnClick_Add\nexpect text name:Counter \"Taps: 5\"\ntap click:OnClick_Add\n");
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, false), 1);
    std::string first, second, third;
    std::getline(out, first);
    std::getline(out, second);
    EXPECT_EQ(first, "ok");
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(second.rfind("error: expected text \"Taps: 5\", got \"Taps: 1\"", 0), 0u) << second;
    EXPECT_FALSE(std::getline(out, third)) << "nothing runs after the failure";
}

// With the last argument of Run true, a failed command does not stop the run, but the result is
// still 1.
TEST_F(DriverFixture, InteractiveRunGoesOnAfterErrorsAndReportsThemAtTheEnd) {
    std::stringstream script("expect scene Nowhere\ntap click:OnClick_Add\nexpect text name:Counter \"Taps: 1\"\n");
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, true), 1);
    // Cuts off the first line, which answers the failed expectation, and requires that both later
    // commands succeeded.
    EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), "ok\nok\n");
}

// All cases share one scene. The tap at 540,1180 lands on the add button, and the case after it
// relies on the counter having gone from 0 to 1.
TEST_F(DriverFixture, SelectorsAndCommandsRefuseWhatTheyCannotFind) {
    struct Case {
        const char* command;
        const char* answerStart;
    };
    // Selector failures, bad arguments and unknown words each have their own message, so a
    // script's author can tell a missing object from a mistyped command.
    const Case cases[] = {
        {"tap click:OnClick_Nothing", "error: no visible interactable object bound to OnClick_Nothing"},
        {"tap name:Ghost", "error: no visible object named \"Ghost\""},
        {"tap text:Counter:Apples", "error: no word \"Apples\" in Counter"},
        {"tap quest:Click_Money", "error: no visible object with a Click_Money detector"},
        {"tap bogus:1", "error: unknown selector"},
        {"wait soon", "error: wait takes 0 to 86400 seconds"},
        {"key enter", "error: unknown key"},
        {"expect pref Missing.Key 1", "error: expected pref Missing.Key = 1, got no such key"},
        {"screenshot /tmp/x.png", "error: screenshots are not available"},
        {"fly away", "error: unknown command \"fly\""},
        {"tap", "error: usage: tap SEL"},
        {"expect colour name:Counter", "error: unknown expectation \"colour\""},
        {"expect absent name:Counter", "error: expected name:Counter absent, but it is visible"},
        // A name, a whole path, or the end of a path at a '/'.
        {"expect text name:AddButton/Label \"Tap me\"", "ok"},
        {"expect text name:ResetButton/Label \"Reset\"", "ok"},
        {"expect visible name:Canvas/AddButton", "ok"},
        {"expect visible name:AddButton", "ok"},
        {"tap name:ddButton/Label", "error: no visible object named \"ddButton/Label\""},
        {"tap 540,1180", "ok"},
        {"expect text name:Counter \"Taps: 1\"", "ok"},
        {"# a comment", ""},
    };
    // The streamed part is evaluated only when the check fails, so the extra dump costs nothing on
    // success and shows the scene at the failing case.
    for (auto& c : cases) EXPECT_EQ(Say(c.command).rfind(c.answerStart, 0), 0u) << c.command << " -> " << Say("dump");
}

TEST_F(DriverFixture, AppLifeCommandsReachTheEngine) {
    EXPECT_EQ(Say("pause on"), "ok");
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(Say("focus off"), "ok");
    EXPECT_FALSE(engine.hasFocus());
    auto before = engine.clock().UnixSeconds();
    EXPECT_EQ(Say("clock +3600"), "ok");
    // The clock must jump by an hour, with up to 0.01 s allowed between the two readings.
    EXPECT_NEAR(engine.clock().UnixSeconds() - before, 3600, 0.01);
    // Collects keys from inside Update, so a key is seen only if the command runs a frame while
    // the key counts as newly pressed.
    struct KeyProbe : engine::Component {
        std::vector<engine::KeyCode> seen;
        void Update() override {
            for (auto k : {engine::KeyCode::Escape, engine::KeyCode::Left, engine::KeyCode::Return})
                if (GetEngine().input().GetKeyDown(k)) seen.push_back(k);
        }
    };
    // The reference stays in use after the commands, so the probe's object must outlive them. No
    // scene is loaded in between.
    auto& keys = engine.Find("Canvas")->AddComponent<KeyProbe>();
    for (auto* k : {"key escape", "key left", "key return"}) EXPECT_EQ(Say(k), "ok") << k;
    // Comparing the whole list proves the order and also that each key went down exactly once,
    // since a second frame with the key still new would add a duplicate.
    EXPECT_EQ(keys.seen, (std::vector<engine::KeyCode>{engine::KeyCode::Escape, engine::KeyCode::Left,
                                                       engine::KeyCode::Return}));
    EXPECT_EQ(Say("accel 0.5 -0.25 -1"), "ok");
    // These values have exact binary forms, so the floats can be compared without a tolerance.
    EXPECT_EQ(engine.input().acceleration(), (engine::Vec3{0.5f, -0.25f, -1}));
    // Only quit ends a script: a dump in the middle does not.
    std::stringstream script("dump\nexpect scene Demo\n"), out;
    EXPECT_EQ(driver.Run(script, out, false), 0);
    // The dump is a single line, so cutting at the first line break leaves just the answer to the
    // expectation.
    EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), "ok\n");
    // Execute is called directly because the quit flag is part of the answer and not of its text.
    auto a = driver.Execute("quit");
    EXPECT_TRUE(a.quit);
    EXPECT_TRUE(engine.quitRequested());
}

// ---------------------------------------------------------------- limits

TEST_F(DriverFixture, SpansBeyondTheLimitsAreRefusedAndRunNothing) {
    // Here the full answer is compared, so the limits quoted in the messages are pinned as well.
    struct Case {
        const char* command;
        const char* answer;
    };
    // The two limits agree at 60 frames a second: 86400 s x 60 = 5184000 frames. The cases also
    // cover a count just past the 32-bit int range, fractions, negatives, infinity and numbers
    // with trailing letters.
    const Case cases[] = {
        {"wait 1e10", "error: wait takes 0 to 86400 seconds"},
        {"wait -1", "error: wait takes 0 to 86400 seconds"},
        {"frames 1e300", "error: frames takes a whole count from 0 to 5184000"},
        {"frames 2147483648", "error: frames takes a whole count from 0 to 5184000"},
        {"frames 2.7", "error: frames takes a whole count from 0 to 5184000"},
        {"frames -3", "error: frames takes a whole count from 0 to 5184000"},
        {"frames 3x", "error: frames takes a whole count from 0 to 5184000"},
        {"wait 2s", "error: wait takes 0 to 86400 seconds"},
        {"wait inf", "error: wait takes 0 to 86400 seconds"},
        {"path 10,10 20,20 -5", "error: path time takes 0 to 86400 seconds"},
        {"drag 10,10 20,20 1e9", "error: drag time takes 0 to 86400 seconds"},
        {"waitfor name:Counter 1e9", "error: waitfor takes 0 to 86400 seconds"},
        {"tap quest:", "error: selector quest: needs a value after the colon"},
        {"tap name:", "error: selector name: needs a value after the colon"},
        {"tap text:Counter:", "error: text selector needs text:NAME:WORD"},
    };
    for (auto& c : cases) {
        // Unscaled time moves with the frames, so an exactly equal reading afterwards shows that
        // the refused command ran none.
        const double before = engine.clock().unscaledTime();
        EXPECT_EQ(Say(c.command), c.answer) << c.command;
        EXPECT_EQ(engine.clock().unscaledTime(), before) << c.command << " ran frames";
    }
}

// Follows several fingers through one scene. The counter goes 1 after the first tap, 0 after
// finger 1 taps Reset, and 1 again when finger 0 is finally lifted.
TEST_F(DriverFixture, ASecondFingerTapsWhileTheFirstHoldsAControl) {
    // Finger 0 holds "Tap me"; finger 1 taps Reset and is lifted; finger 0 still clicks.
    EXPECT_EQ(Say("tap click:OnClick_Add"), "ok");
    // Without a finger number the command uses finger 0, which now stays down until the bare
    // release further on.
    EXPECT_EQ(Say("press click:OnClick_Add"), "ok");
    EXPECT_EQ(Say("tap click:OnClick_Reset 1"), "ok");
    EXPECT_EQ(Say("expect text name:Counter \"Taps: 0\""), "ok");
    // Finger 3 presses Reset but is moved off it before it lifts, which must cancel its click
    // while finger 0 is still holding its own button.
    EXPECT_EQ(Say("press click:OnClick_Reset 3"), "ok");
    EXPECT_EQ(Say("move 540,1800 3"), "ok");
    EXPECT_EQ(Say("release 3"), "ok") << "lifted off Reset: no click";
    EXPECT_EQ(Say("release"), "ok");
    // The count rises only now, because a click comes with the release and not with the press. The
    // press of finger 0 survived everything the other fingers did.
    EXPECT_EQ(Say("expect text name:Counter \"Taps: 1\""), "ok");

    // The finger must be a single digit: 10 is out of range, and 01 is refused although its value
    // would fit.
    for (const char* bad : {"tap click:OnClick_Add 10", "press 1,1 -1", "move 1,1 x", "release 1.5", "release 01"})
        EXPECT_EQ(Say(bad), "error: a finger is a whole number from 0 to 9") << bad;
}

// Measures the game time of each command. A path of 0.25 s is 15 frames, plus one at each end
// makes 17, and a drag of zero length still takes 3.
TEST_F(DriverFixture, SpansWithinTheLimitsRunExactlyTheirFrames) {
    struct Case {
        const char* command;
        double seconds;
    };
    // A tap and a press take one frame each side; a stroke one more at each end.
    const Case cases[] = {{"frames 3", 3 / 60.0},     {"wait 0.5", 0.5},           {"frames 0", 0},
                          {"path 10,10 20,20 0.25", 17 / 60.0}, {"drag 10,10 20,20 0", 3 / 60.0}};
    for (auto& c : cases) {
        const double before = engine.clock().unscaledTime();
        EXPECT_EQ(Say(c.command), "ok") << c.command;
        // Adding 1/60 repeatedly leaves rounding errors, hence the tiny tolerance. It is far below
        // one frame, so a frame too many or too few still fails.
        EXPECT_NEAR(engine.clock().unscaledTime() - before, c.seconds, 1e-9) << c.command;
    }
}

// ---------------------------------------------------------------- waiting on the game

// Shows its object's child some time after it starts, as a form that fades in would.
class ShowLater : public engine::Component {
public:
    // Seconds from Start to the change. Start reads it once, so a test sets it right after
    // AddComponent, before the next frame runs.
    double after = 1;
    // Not owned. It must be set, and the object must still exist, when the timer fires.
    engine::GameObject* target = nullptr;
    bool show = true;  // false: hides it
    void Start() override {
        // The lambda captures this, so target and show are read when the timer fires and not when
        // it is set.
        Invoke([this] { target->SetActive(show); }, after);
    }
};

// The button returns 2 s after the start. The first wait gives up at 1 s, and the second picks up
// from there and ends at 2 s.
TEST_F(DriverFixture, WaitForRunsFramesUntilTheSelectorAppearsOrSaysWhatItWaitedFor) {
    auto& canvas = *engine.Find("Canvas");
    auto* late = engine.Find("Canvas/ResetButton");
    ASSERT_TRUE(late);
    // Hidden before the first wait, since an object that already matches would end it without a
    // single frame.
    late->SetActive(false);
    auto& shower = canvas.AddComponent<ShowLater>();
    shower.after = 2;
    shower.target = late;

    const double start = engine.clock().unscaledTime();
    // The answer repeats the selector and the limit, then adds in brackets the reason the selector
    // failed at the end.
    EXPECT_EQ(Say("waitfor click:OnClick_Reset 1"), "error: waitfor click:OnClick_Reset: nothing after 1 s (no visible "
                                                    "interactable object bound to OnClick_Reset)");
    // One and a half frames of slack, 0.025 s, since a wait can end only on a frame boundary.
    EXPECT_NEAR(engine.clock().unscaledTime() - start, 1, 1.5 / 60);
    EXPECT_EQ(Say("waitfor click:OnClick_Reset"), "ok");
    EXPECT_NEAR(engine.clock().unscaledTime() - start, 2, 1.5 / 60) << "stops as soon as it shows";
    const double shown = engine.clock().unscaledTime();
    EXPECT_EQ(Say("waitfor click:OnClick_Reset"), "ok");
    // Exact equality is intended: the selector is tested before the first frame, so a match costs
    // no game time.
    EXPECT_EQ(engine.clock().unscaledTime(), shown) << "no frames when it already matches";

    // The default limit is ten seconds of game time.
    EXPECT_EQ(Say("waitfor name:Ghost").rfind("error: waitfor name:Ghost: nothing after 10 s", 0), 0u);
    // Measured from shown, which is still the current time because the wait before it ran no
    // frames.
    EXPECT_NEAR(engine.clock().unscaledTime() - shown, 10, 1.5 / 60);
    // A point is always there, so there would be nothing to wait for.
    EXPECT_EQ(Say("waitfor 10,10"), "error: waitfor needs an object selector, not a point");
}

TEST_F(DriverFixture, WaitForMatchesOnlyWhatAFingerCouldUse) {
    // Seen but not interactable: a group that blocks no rays.
    auto* button = engine.Find("Canvas/AddButton");
    ASSERT_TRUE(button);
    // Goes through the base class, so it disables whatever kind of control the button object
    // carries.
    for (auto* sel : button->GetComponents<engine::Selectable>()) sel->interactable = false;
    // Absent at first, then shown but disabled: the answer says what held at the end.
    button->SetActive(false);
    auto& shower = engine.Find("Canvas")->AddComponent<ShowLater>();
    // 0.05 s is about 3 frames and the wait lasts 12, so the button is back well before the end
    // and the reason has to change from absent to not interactable.
    shower.after = 0.05;
    shower.target = button;
    EXPECT_EQ(Say("waitfor name:AddButton 0.2"),
              "error: waitfor name:AddButton: nothing after 0.2 s (it is not interactable)");
    // Being visible and being usable are separate: the same object that waitfor refuses satisfies
    // expect visible.
    EXPECT_EQ(Say("expect visible name:AddButton"), "ok");
}

// The time line: a failed scene wait to 0.5 s, Demo at 1 s, a failed quest wait to about 2 s, and
// the quest at 3 s. Each wait starts where the one before ended.
TEST(DriverWaitFor, SceneAndQuestWaitsFollowTheGame) {
    engine::Engine engine;
    RegisterDemoScene(engine);
    // An empty scene to start from, so that the wait for Demo has a different scene to report.
    engine.RegisterScene("Empty", [](engine::Engine&) {});
    engine.LoadSceneNow("Empty");
    std::string quest = "none";
    DriverOptions opt;
    // Captures the local by reference, so the driver sees a change as soon as the timer makes it.
    // A null result is what the driver reports as none.
    opt.probe.quest = [&]() -> nlohmann::json {
        if (quest == "none") return nullptr;
        return {{"type", quest}};
    };
    Driver driver(engine, opt);
    auto& timer = engine.CreateObject("Timer");
    // The timer has to survive the load of Demo at 1 s, or the second callback, due at 3 s, would
    // be lost with the old scene.
    engine.DontDestroyOnLoad(timer);
    // Adds nothing to the base. It exists so that the timer object has a component to call Invoke
    // on.
    struct Later : engine::Component {};
    auto& later = timer.AddComponent<Later>();
    later.Invoke([&] { engine.LoadSceneAsync("Demo"); }, 1);
    later.Invoke([&] { quest = "Click_Elephant"; }, 3);

    EXPECT_EQ(driver.Execute("waitfor scene Demo 0.5").line, "error: waitfor scene Demo: still Empty after 0.5 s");
    EXPECT_EQ(driver.Execute("waitfor scene Demo").line, "ok");
    EXPECT_EQ(engine.activeScene(), "Demo");
    EXPECT_EQ(driver.Execute("waitfor quest Click_Elephant 1").line,
              "error: waitfor quest Click_Elephant: still none after 1 s");
    EXPECT_EQ(driver.Execute("expect quest none").line, "ok");
    EXPECT_EQ(driver.Execute("waitfor quest Click_Elephant").line, "ok");
    EXPECT_EQ(driver.Execute("expect quest Click_Elephant").line, "ok");
    EXPECT_EQ(driver.Execute("expect quest none").line, "error: expected quest none, got Click_Elephant");
    // Total time from the engine's creation, so it also shows that the expect commands in between
    // ran no frames.
    EXPECT_NEAR(engine.clock().unscaledTime(), 3, 1.5 / 60);
}

// ---------------------------------------------------------------- dump

TEST_F(DriverFixture, DumpGivesCanvasRectsAndASubtreeOnRequest) {
    auto all = nlohmann::json::parse(Say("dump"));
    nlohmann::json button;
    // Copies the match out of the list. If none is found the value stays null, which the is_object
    // check catches before the rect is read.
    for (auto& o : all["objects"])
        if (o["path"] == "Canvas/AddButton") button = o;
    ASSERT_TRUE(button.is_object()) << all;
    // The demo lays the button out at 240,1100 with a size of 600 x 160.
    EXPECT_EQ(button["rect"], (nlohmann::json{240, 1100, 600, 160}));

    auto sub = nlohmann::json::parse(Say("dump name:AddButton"));
    EXPECT_EQ(sub["scene"], "Demo");
    ASSERT_GE(sub["objects"].size(), 2u) << "the button and its label";
    // Each path must begin with the button's own, so nothing from outside the subtree slips in.
    for (auto& o : sub["objects"]) EXPECT_EQ(o["path"].get<std::string>().rfind("Canvas/AddButton", 0), 0u) << o;
    EXPECT_LT(sub["objects"].size(), all["objects"].size());
    // A point works as a selector too. 540,1180 is the middle of the button: 240 + 600 / 2 and
    // 1100 + 160 / 2.
    EXPECT_EQ(nlohmann::json::parse(Say("dump 540,1180"))["objects"][0]["path"].get<std::string>().rfind(
                  "Canvas/AddButton", 0),
              0u);
    EXPECT_EQ(Say("dump name:Ghost"), "error: no visible object named \"Ghost\"");
}

// Walks a quest world from no manager to every quest solved. finished is null before there is a
// manager, and a number from 0 upwards afterwards.
TEST(DriverDumpFinished, CountsTheSolvedQuestsBehindThePlayerFromNoneToAll) {
    gametest::QuestWorld w;
    DriverOptions opt;
    opt.probe = MakeGameProbe();
    Driver driver(*w.engine, opt);
    // Runs the command anew at each call, so each check sees the state at that moment.
    auto dump = [&] { return nlohmann::json::parse(driver.Execute("dump").line); };
    EXPECT_TRUE(dump()["finished"].is_null()) << "no quest manager yet";

    w.Start();
    EXPECT_EQ(dump()["finished"], 0);
    w.SolveCurrent();
    w.SolveCurrent();
    EXPECT_EQ(dump()["finished"], 2);
    // Remembered before the skip, to prove later that this very quest is the one left over.
    const auto skipped = w.Manager().GetCurrentTaskType();
    w.Manager().Skip();
    EXPECT_EQ(dump()["finished"], 2) << "a skipped quest comes round again, so it is not behind";
    // Loading another scene must not lose the count.
    w.engine->LoadSceneNow("Other");
    EXPECT_EQ(dump()["finished"], 2) << "rebuilt from the store";

    const int offered = static_cast<int>(gametest::OfferedOrder().size());
    // Two are solved already and the skipped one is to be left, so this solves offered - 3 more.
    // With 5 offered it runs for i = 2 and 3, which makes 4 solved and 1 left.
    for (int i = 2; i < offered - 1; ++i) w.SolveCurrent();
    EXPECT_EQ(dump()["finished"], offered - 1);
    ASSERT_EQ(w.Manager().GetCurrentTaskType(), skipped) << "the skipped quest is the last one left";
    w.SolveCurrent();
    const auto end = dump();
    EXPECT_EQ(end["finished"], offered);
    // With nothing left to solve there is no current quest, while finished stays at the full
    // count.
    EXPECT_TRUE(end["quest"].is_null());
}

// ---------------------------------------------------------------- store kinds

TEST(DriverExpectPref, ComparesByTheKindTheRowHolds) {
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    // Ownership moves to the engine below, so the raw pointer is taken first. It stays usable for
    // filling the store while the engine holds it.
    auto* store = prefs.get();
    engine::EngineOptions eo;
    eo.prefs = std::move(prefs);
    engine::Engine engine(std::move(eo));
    store->SetInt("I", 7);
    // The lowest 32-bit int has no positive counterpart in that type, so reading the sign apart
    // from the digits would go wrong here.
    store->SetInt("Min", INT32_MIN);
    // 0.25 and -1.5 are exact in binary, so the float compares equal and prints back without stray
    // digits.
    store->SetFloat("F", 0.25f);
    store->SetFloat("Nan?", -1.5f);
    // The hex escape ends before the n, which is no hex digit, so the text is a control byte and
    // then four letters. The byte has to pass through the command parser unchanged.
    store->SetString("S", "\x01none");
    store->SetString("Digits", "1");
    // A row that exists but cannot be read has to answer differently from a missing key.
    store->Put("Broken", engine::MemoryPrefs::Unreadable{"unknown kind 'bool'"});
    Driver driver(engine, DriverOptions{});
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"expect pref I 7", "ok"},
        {"expect pref I 7.0", "ok"},
        {"expect pref I 8", "error: expected pref I = 8, got 7"},
        {"expect pref Min -2147483648", "ok"},
        {"expect pref F 0.25", "ok"},
        {"expect pref F 0.26", "error: expected pref F = 0.26, got 0.25"},
        {"expect pref Nan? -1.5", "ok"},
        {"expect pref S \x01none", "ok"},
        {"expect pref Digits 1", "ok"},
        {"expect pref Digits 1.0", "error: expected pref Digits = 1.0, got \"1\""},
        {"expect pref Broken 1", "error: expected pref Broken = 1, got a row that cannot be read"},
        {"expect pref Missing 1", "error: expected pref Missing = 1, got no such key"},
    };
    for (auto& c : cases) EXPECT_EQ(driver.Execute(c.command).line, c.answer) << c.command;
}

// ---------------------------------------------------------------- the command table

TEST(DriverCommands, TableIsCompleteAndTheReadmeListsIt) {
    std::set<std::string> names;
    for (auto& c : Driver::Commands()) {
        // insert reports false for a name already in the set, which is how a duplicate row shows
        // up.
        EXPECT_TRUE(names.insert(std::string(c.name)).second) << "twice: " << c.name;
        EXPECT_FALSE(c.help.empty()) << c.name;
        EXPECT_NE(c.handler, nullptr) << c.name;
        EXPECT_LE(c.minArgs, c.maxArgs) << c.name;
        // The help must hold the name and its arguments as one piece of text. The space is added
        // only when there are arguments, so a bare command is looked up by its name alone.
        EXPECT_NE(Driver::HelpText().find(std::string(c.name) + (c.args.empty() ? "" : " ") + std::string(c.args)),
                  std::string::npos)
            << c.name;
    }
    // The loop above checks only the rows that exist, so this list is what notices a row that was
    // removed. Two-word commands are rows of their own.
    for (auto* must : {"wait", "frames", "waitfor", "waitfor scene", "waitfor quest", "tap", "press", "move",
                       "release", "drag", "path", "key", "accel", "shake", "focus", "pause", "quit", "clock",
                       "screenshot", "dump", "expect scene", "expect quest", "expect visible", "expect absent",
                       "expect text", "expect pref"})
        EXPECT_TRUE(names.count(must)) << must;

    std::ifstream readme(std::string(PR_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme);
    std::stringstream text;
    text << readme.rdbuf();
    const std::string s = text.str();
    // The line break belongs to the marker, so the text cut out below begins right at the first
    // line of the list.
    const std::string open = "<!-- commands: made from the driver's command table; tests/hosts checks it -->\n";
    const std::string close = "<!-- end of commands -->";
    auto a = s.find(open), b = s.find(close);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // The length leaves out the opening marker. With a = 100, a marker of 80 characters and b =
    // 300, it takes 120 characters from 180. The match is exact, so a change to the command table
    // needs the README updated with it.
    EXPECT_EQ(s.substr(a + open.size(), b - a - open.size()), Driver::MarkdownList())
        << "put this between the README's command markers:\n"
        << Driver::MarkdownList();
}

// ---------------------------------------------------------------- what automation sees

namespace {

// A quest detector as the game writes one: automation sees it through the opt-in view.
class FakeDetector : public engine::Component, public engine::IAutomationView {
public:
    // A fixed type, the one that the quest: selectors in these tests look for.
    std::string DetectorType() const override { return "Click_Money"; }
};
// Not opted in: automation sees nothing of it, whatever it carries.
class Plain : public engine::Component {
public:
    // Same name and signature as the interface's method, but the class does not derive from the
    // interface, so it overrides nothing and must stay unseen.
    std::string DetectorType() const { return "Click_Elephant"; }
};

}  // namespace

TEST_F(DriverFixture, OnlyComponentsThatOptInAreSeenByAutomation) {
    engine.Find("Canvas/Title")->AddComponent<FakeDetector>();
    engine.Find("Canvas/Counter")->AddComponent<Plain>();
    auto dump = nlohmann::json::parse(Say("dump"));
    for (auto& o : dump["objects"]) {
        if (o["path"] == "Canvas/Title") {
            EXPECT_EQ(o["quest"], "Click_Money");
        }
        if (o["path"] == "Canvas/Counter") {
            // The key must be missing altogether, not present with a null value.
            EXPECT_FALSE(o.contains("quest"));
        }
    }
    EXPECT_EQ(Say("expect visible quest:Click_Money"), "ok");
    // Plain would answer with this very type if its method were ever called, so absence here shows
    // that the method name alone is not enough.
    EXPECT_EQ(Say("expect absent quest:Click_Elephant"), "ok");
}

// What the recorder writes must press the same control when replayed. It writes a click: selector
// only if that selector leads back to the control that was hit, and a point otherwise.
TEST_F(DriverFixture, RecordedPressNamesTheOperationOnlyWhenItReachesTheSameControl) {
    // A second control bound to the same operation, drawn above the first: click:OnClick_Add
    // now names it, so a press on the first is written as its point.
    auto& canvas = *engine.Find("Canvas");
    // The twin spans 240 to 840 and 1500 to 1660, so its middle, pressed below, is 540,1580, clear
    // of the first button.
    auto& twin = engine::AddLabelledButton(canvas, "Twin", {240, 1500, 600, 160}, engine::Color::White(), 40, "Twin",
                                           64, engine::Color::White(), "OnClick_Add", [] {});
    (void)twin;
    std::ostringstream script;
    hosts::Recorder rec(engine, script);
    rec.PointerDown({540, 1180});  // the first "Tap me"
    rec.PointerUp({540, 1180});
    rec.PointerDown({540, 1580});  // the twin
    rec.PointerUp({540, 1580});
    rec.PointerDown({300, 1340});  // the reset button, off its centre
    rec.PointerUp({300, 1340});
    rec.End();
    const std::string text = script.str();
    // The finger was at 300,1340, but a replayed selector presses the centre. No move line may
    // come between press and release, or the replay would shift the finger.
    EXPECT_NE(text.find("press click:OnClick_Reset\nrelease\n"), std::string::npos)
        << "the finger stays on the centre it was replayed at:\n"
        << text;
    // The first button shares its operation with the twin, so it is written as a point, with one
    // decimal.
    EXPECT_NE(text.find("press 540.0,1180.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("press click:OnClick_Add\n"), std::string::npos) << text;
    EXPECT_NE(text.find("press click:OnClick_Reset\n"), std::string::npos) << text;
}

// Two fingers overlap in time. The lines must come in the order of the events and not grouped by
// finger, or a replay would lift finger 0 too early.
TEST_F(DriverFixture, RecordedFingersKeepTheOrderTheyMovedIn) {
    std::ostringstream script;
    hosts::Recorder rec(engine, script);
    rec.PointerDown({100, 100});
    rec.PointerDown({900, 100}, 1);
    rec.PointerMove({900, 300}, 1);
    rec.PointerUp({100, 100});  // finger 0 lifts after finger 1 moved
    rec.PointerUp({900, 300}, 1);
    const std::string text = script.str();
    // Finger 0 is written without a number and finger 1 with a trailing 1, the same form the
    // driver's commands read.
    EXPECT_NE(text.find("press 100.0,100.0\npress 900.0,100.0 1\nmove 900.0,300.0 1\nrelease\nrelease 1\n"),
              std::string::npos)
        << text;
}

namespace {

// An immediate-mode button, as the remote test-mode switch draws one.
class GuiPanel : public engine::Component {
public:
    int clicks = 0;
    void OnGUI() override {
        // Drawing and asking for the click are one call, so the button exists only as long as
        // OnGUI keeps making that call.
        if (GetEngine().Get<engine::Gui>().Button({40, 40, 300, 120}, "Test mode", "OnGui_TestMode")) ++clicks;
    }
};

}  // namespace

TEST_F(DriverFixture, ImmediateModeButtonsAreSeenAndTappedOnTop) {
    auto& panel = engine.Find("Canvas")->AddComponent<GuiPanel>();
    // OnGUI has to run once before the dump can know of the button, as nothing in the object tree
    // describes it.
    Say("frames 1");
    auto dump = nlohmann::json::parse(Say("dump"));
    ASSERT_FALSE(dump["objects"].empty());
    // The dump lists objects in drawing order, so the last entry is the one on top.
    const auto& top = dump["objects"].back();
    EXPECT_EQ(top["path"], "gui/Test mode");
    EXPECT_EQ(top["text"], "Test mode");
    EXPECT_EQ(top["ops"], nlohmann::json{"OnGui_TestMode"});
    EXPECT_EQ(top["rect"], (nlohmann::json{40, 40, 300, 120}));
    EXPECT_EQ(Say("tap click:OnGui_TestMode"), "ok");
    // Exactly one: the tap must reach the panel, and the frames around it must not count it twice.
    EXPECT_EQ(panel.clicks, 1);

    std::ostringstream script;
    hosts::Recorder rec(engine, script);
    // 100,100 lies inside the button, which spans 40 to 340 and 40 to 160, so the recorder can
    // name its operation.
    rec.PointerDown({100, 100});
    EXPECT_NE(script.str().find("press click:OnGui_TestMode\n"), std::string::npos) << script.str();
}

// No scene is loaded, so the selectors name nothing. The word count has to be checked before they
// are looked up, or other errors would come back.
TEST(DriverCommands, EachCommandRefusesTooFewOrTooManyWords) {
    engine::Engine engine;
    Driver driver(engine, DriverOptions{});
    const char* refused[] = {
        "wait",           "wait 1 2",        "frames",          "frames 1 2",         "waitfor scene",
        "waitfor scene A 1 2", "waitfor quest", "waitfor quest A 1 2", "waitfor",     "waitfor name:A 1 2",
        "tap",            "tap 1,1 1 2",     "press",           "press 1,1 1 2",      "move",
        "move 1,1 1 2",   "release 1 2",     "drag 1,1",        "drag 1,1 2,2 1 2",   "path 1,1",
        "key",            "key escape s",    "accel 1 2",       "accel 1 2 3 4",      "shake 1",
        "focus",          "focus on off",    "pause",           "pause on off",       "quit now",
        "clock",          "clock +1 +2",     "screenshot",      "screenshot a.png b.png", "dump name:A name:B",
        "expect scene",   "expect scene A B", "expect quest",   "expect quest A B",   "expect visible",
        "expect visible name:A name:B", "expect absent", "expect absent name:A name:B", "expect text name:A",
        "expect text name:A x y", "expect pref K", "expect pref K 1 2",
    };
    for (const char* line : refused) EXPECT_EQ(driver.Execute(line).line.rfind("error: usage: ", 0), 0u) << line;
}

TEST(DriverHostFrames, CommandsRunTheHostsFramesAndStopWhenItsRunEnds) {
    engine::Engine engine;
    RegisterDemoScene(engine);
    engine.LoadSceneNow("Demo");
    // A limit far above what the first commands need, so they run undisturbed until the test
    // lowers it.
    int steps = 0, lastStep = 1000;
    DriverOptions opt;
    // A host that runs its own frames (the window), and whose run ends at a chosen step.
    opt.step = [&] {
        // Counts the frame before running it, and returns false once the limit is reached, which
        // tells the driver that the run is over.
        ++steps;
        engine.Frame(1.0 / 60);
        if (steps < lastStep) return true;
        engine.Quit();
        return false;
    };
    Driver driver(engine, opt);
    EXPECT_EQ(driver.Execute("wait 0.5").line, "ok");
    // 0.5 s at 60 frames a second is 30 steps. The tap after it takes one frame to press and one
    // to lift, which makes 32.
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(driver.Execute("tap click:OnClick_Add").line, "ok");
    EXPECT_EQ(steps, 32);
    // The step function captured this by reference, so the new limit holds at once. The wait of 10
    // s would need 600 frames but gets 8.
    lastStep = 40;
    auto a = driver.Execute("wait 10");
    EXPECT_TRUE(a.quit) << "the run is over";
    EXPECT_EQ(steps, 40) << "no frames after the host's run ended";
}

namespace {

// A full-screen picture drawn above the demo's buttons that takes every press, as a window or
// a tutorial panel does.
engine::GameObject& AddCover(engine::Engine& engine, const char* name = "Cover") {
    // Added as the last child of the canvas, which puts it above the buttons that are already
    // there.
    auto& cover = engine.CreateObject(name, engine.Find("Canvas"));
    engine::EnsureRectTransform(cover).Stretch();
    // It catches presses by being an Image over the whole canvas. Being half transparent makes no
    // difference to that.
    cover.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
    return cover;
}

}  // namespace

// A selector promises that its object gets the press. When something else would take it, the
// driver refuses and names the point and the cover, before any finger goes down.
TEST_F(DriverFixture, APressThatAnotherObjectWouldTakeIsRefusedAndPressesNothing) {
    auto& cover = AddCover(engine);
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"tap click:OnClick_Add", "error: tap click:OnClick_Add: covered at 540,1180 by Canvas/Cover"},
        {"tap name:AddButton 1", "error: tap name:AddButton: covered at 540,1180 by Canvas/Cover"},
        {"press click:OnClick_Add", "error: press click:OnClick_Add: covered at 540,1180 by Canvas/Cover"},
        {"drag click:OnClick_Add 10,10", "error: drag click:OnClick_Add: covered at 540,1180 by Canvas/Cover"},
        {"frames 1", "ok"},
        // Not dispatched objects and points press where they are told.
        {"tap name:Counter", "ok"},
        {"tap 540,1180", "ok"},
        {"expect text name:Counter \"Taps: 0\"", "ok"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Say(c.command), c.answer) << c.command;
        // Error answers begin with e and the others with ok, so this picks out the refused
        // commands.
        if (c.answer[0] == 'e') {
            EXPECT_EQ(engine.input().touchCount(), 0) << c.command << " left a finger down";
        }
    }

    // With the cover gone the same command works, so the refusals left nothing behind that blocks
    // the button.
    cover.SetActive(false);
    EXPECT_EQ(Say("tap click:OnClick_Add"), "ok");
    EXPECT_EQ(Say("expect text name:Counter \"Taps: 1\""), "ok");
}

TEST_F(DriverFixture, ACoverThatLetsThePointerThroughOrADetectorUnderItIsNoCover) {
    auto& cover = AddCover(engine);
    // The picture is still drawn above the button but no longer catches the pointer, so it does
    // not count as a cover.
    cover.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(Say("tap click:OnClick_Add"), "ok");
    EXPECT_EQ(Say("expect text name:Counter \"Taps: 1\""), "ok");

    // A detector reads the raw pointer: wherever the press goes, it sees it.
    cover.GetComponent<engine::Image>()->raycastTarget = true;
    // The title lies under the cover, yet the tap is accepted, because the check does not apply to
    // an object chosen by its detector.
    engine.Find("Canvas/Title")->AddComponent<FakeDetector>();
    EXPECT_EQ(Say("tap quest:Click_Money"), "ok");
}

TEST_F(DriverFixture, TheAnswerNamesThePictureOnTopAndTheControlThatWouldTakeThePress) {
    // A tutorial window: a control with a full-screen picture under it.
    auto& tutorial = engine.CreateObject("Tutorial", engine.Find("Canvas"));
    engine::EnsureRectTransform(tutorial).Stretch();
    // This control has no picture of its own. It receives presses that hit a child and travel up
    // to it.
    tutorial.AddComponent<engine::Button>().onClick.AddListener("OnClick_Tutor", [] {});
    auto& panel = engine.CreateObject("Panel", &tutorial);
    engine::EnsureRectTransform(panel).Stretch();
    panel.AddComponent<engine::Image>();
    // Both are named because they differ: Panel is what the pointer hits, and Tutorial is what
    // would handle the press.
    EXPECT_EQ(Say("tap click:OnClick_Add"),
              "error: tap click:OnClick_Add: covered at 540,1180 by Canvas/Tutorial/Panel (the press goes to Canvas/Tutorial)");

    // Nothing above or below takes the press: the button's own face lets it through.
    tutorial.SetActive(false);
    engine.Find("Canvas/AddButton")->GetComponent<engine::Image>()->raycastTarget = false;
    // A different reason from being covered: the point is free, but no picture there catches the
    // pointer.
    EXPECT_EQ(Say("tap click:OnClick_Add"), "error: tap click:OnClick_Add: nothing takes a press at 540,1180");
}

// The hit object and the named control differ here too, but the press travels up to the named
// control, so it is not covered.
TEST_F(DriverFixture, AControlDrawnByItsChildIsPressedThroughThatChild) {
    // The control has no picture of its own: the press hits its child and goes up to it.
    int taps = 0;
    auto& holder = engine.CreateObject("Holder", engine.Find("Canvas"));
    engine::EnsureRectTransform(holder).SetRect(100, 1600, 200, 200);
    holder.AddComponent<engine::Button>().onClick.AddListener("OnClick_Holder", [&] { ++taps; });
    auto& face = engine.CreateObject("Face", &holder);
    engine::EnsureRectTransform(face).Stretch();
    face.AddComponent<engine::Image>();
    EXPECT_EQ(Say("tap click:OnClick_Holder"), "ok");
    EXPECT_EQ(taps, 1);
}

TEST_F(DriverFixture, ABadgeThatNoLongerCatchesThePointerDoesNotPassForTheButtonUnderIt) {
    // A small button over the middle of "Tap me", bound to its own operation.
    int badgeTaps = 0;
    // Its middle is 500 + 40 and 1140 + 40, so 540,1180, the same point as the middle of the add
    // button. A press that misses the badge therefore lands on that button.
    auto& badge = engine::AddLabelledButton(*engine.Find("Canvas"), "Badge", {500, 1140, 80, 80}, engine::Color::White(),
                                            0, "!", 40, engine::Color::White(), "OnClick_Badge", [&] { ++badgeTaps; });
    EXPECT_EQ(Say("tap click:OnClick_Badge"), "ok");
    EXPECT_EQ(badgeTaps, 1);

    // Drawn, but the press falls through to the button below.
    auto* picture = badge.gameObject().GetComponent<engine::Image>();
    // The badge can still be seen and found by its operation, but the button below would take the
    // press, so the tap must be refused and not counted as a success.
    picture->raycastTarget = false;
    EXPECT_EQ(Say("tap click:OnClick_Badge"), "error: tap click:OnClick_Badge: covered at 540,1180 by Canvas/AddButton");
    // Switched off: nothing of it is drawn, so automation no longer sees it.
    picture->SetEnabled(false);
    EXPECT_EQ(Say("expect absent name:Badge"), "ok");
    EXPECT_EQ(Say("tap click:OnClick_Badge"), "error: no visible interactable object bound to OnClick_Badge");
    EXPECT_EQ(Say("expect text name:Counter \"Taps: 0\""), "ok") << "the button under it was never pressed";
    // Still the one tap from the beginning: neither refused attempt reached the badge.
    EXPECT_EQ(badgeTaps, 1);
}

TEST_F(DriverFixture, WaitForWaitsUntilNothingCoversTheObject) {
    auto& cover = AddCover(engine);
    EXPECT_EQ(Say("waitfor click:OnClick_Add 0.2"),
              "error: waitfor click:OnClick_Add: nothing after 0.2 s (covered at 540,1180 by Canvas/Cover)");
    // The cover goes away after a second: the wait ends then and the tap lands.
    auto& hider = engine.Find("Canvas")->AddComponent<ShowLater>();
    hider.after = 1;
    hider.target = &cover;
    // Turns the helper round, so that it hides its target when the timer fires.
    hider.show = false;
    // No frame runs between adding the timer and starting the wait, so both count from the same
    // moment and the wait should take the full second.
    const double start = engine.clock().unscaledTime();
    EXPECT_EQ(Say("waitfor click:OnClick_Add"), "ok");
    EXPECT_NEAR(engine.clock().unscaledTime() - start, 1, 1.5 / 60);
    EXPECT_EQ(Say("tap click:OnClick_Add"), "ok");
}

TEST_F(DriverFixture, AScrollViewIsDraggedFromUnderTheButtonInIt) {
    auto& canvas = *engine.Find("Canvas");
    auto& view = engine.CreateObject("List", &canvas);
    // The middle of the list is 540,1700. The row begins 340 in and is 400 wide, so its middle
    // falls on the same point and covers it.
    engine::EnsureRectTransform(view).SetRect(0, 1500, 1080, 400);
    view.AddComponent<engine::Image>();
    view.AddComponent<engine::ScrollRect>();
    engine::AddLabelledButton(view, "Row", {340, 0, 400, 400}, engine::Color::White(), 0, "Row", 40,
                              engine::Color::White(), "OnClick_Row", [] {});
    // A plain press is refused because the row would take it and the list would not.
    EXPECT_EQ(Say("press name:List"), "error: press name:List: covered at 540,1700 by Canvas/List/Row");
    // The row handles clicks but not drags, so the drag passes up to the list around it and the
    // same start point is accepted.
    EXPECT_EQ(Say("drag name:List 540,1600"), "ok") << "a drag that starts on the row goes on to the list";
}

namespace {

// Two immediate-mode buttons on one spot: the later is on top.
class GuiPair : public engine::Component {
public:
    // Both calls use the same rect, so only the order of the calls decides which button gets the
    // press.
    void OnGUI() override {
        auto& gui = GetEngine().Get<engine::Gui>();
        gui.Button({40, 40, 300, 120}, "Below", "OnGui_Below");
        gui.Button({40, 40, 300, 120}, "Above", "OnGui_Above");
    }
};

}  // namespace

TEST_F(DriverFixture, AnImmediateModeButtonUnderAnotherIsCoveredByIt) {
    engine.Find("Canvas")->AddComponent<GuiPair>();
    Say("frames 1");
    // 190,100 is the middle of the shared rect: 40 + 300 / 2 and 40 + 120 / 2. Covering works for
    // immediate-mode buttons as it does for objects, with the gui/ path as the name.
    EXPECT_EQ(Say("tap click:OnGui_Below"), "error: tap click:OnGui_Below: covered at 190,100 by gui/Above");
    EXPECT_EQ(Say("tap click:OnGui_Above"), "ok");
}
