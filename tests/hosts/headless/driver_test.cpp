#include "engine/core/Engine.h"
#include "hosts/headless/DemoScene.h"
#include "hosts/headless/Driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace hosts;

namespace {

struct DriverFixture : ::testing::Test {
    engine::Engine engine;
    Driver driver{engine, DriverOptions{}};
    void SetUp() override {
        RegisterDemoScene(engine);
        engine.LoadSceneNow("Demo");
    }
    std::string Say(const std::string& line) { return driver.Execute(line).line; }
};


}  // namespace

TEST(SplitCommandTest, KeepsQuotedPartsWhole) {
    EXPECT_EQ(SplitCommand(R"(expect text name:A "two words")"),
              (std::vector<std::string>{"expect", "text", "name:A", "two words"}));
    EXPECT_EQ(SplitCommand(R"(expect text name:A "")"), (std::vector<std::string>{"expect", "text", "name:A", ""}));
    EXPECT_EQ(SplitCommand(R"(x "say \"hi\"")"), (std::vector<std::string>{"x", "say \"hi\""}));
}

TEST_F(DriverFixture, DemoScriptRunsToTheEndAndAnswersEachCommand) {
    std::ifstream script(std::string(PR_SOURCE_DIR) + "/tests/scenarios/demo.txt");
    ASSERT_TRUE(script);
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, false), 0) << out.str();
    std::string line, last;
    int oks = 0;
    while (std::getline(out, line)) {
        if (line == "ok") ++oks;
        last = line;
    }
    EXPECT_GE(oks, 12);
    auto dump = nlohmann::json::parse(last);
    EXPECT_EQ(dump["scene"], "Demo");
    bool sawButton = false;
    for (auto& o : dump["objects"])
        if (o["path"] == "Canvas/AddButton") sawButton = o["ops"] == nlohmann::json{"OnClick_Add"};
    EXPECT_TRUE(sawButton) << last;
}

TEST_F(DriverFixture, FailingExpectationEndsTheScriptWithItsReason) {
    std::stringstream script("tap click:OnClick_Add\nexpect text name:Counter \"Taps: 5\"\ntap click:OnClick_Add\n");
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, false), 1);
    std::string first, second, third;
    std::getline(out, first);
    std::getline(out, second);
    EXPECT_EQ(first, "ok");
    EXPECT_EQ(second.rfind("error: expected text \"Taps: 5\", got \"Taps: 1\"", 0), 0u) << second;
    EXPECT_FALSE(std::getline(out, third)) << "nothing runs after the failure";
}

TEST_F(DriverFixture, InteractiveRunGoesOnAfterErrorsAndReportsThemAtTheEnd) {
    std::stringstream script("expect scene Nowhere\ntap click:OnClick_Add\nexpect text name:Counter \"Taps: 1\"\n");
    std::stringstream out;
    EXPECT_EQ(driver.Run(script, out, true), 1);
    EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), "ok\nok\n");
}

TEST_F(DriverFixture, SelectorsAndCommandsRefuseWhatTheyCannotFind) {
    struct Case {
        const char* command;
        const char* answerStart;
    };
    const Case cases[] = {
        {"tap click:OnClick_Nothing", "error: no visible interactable object bound to OnClick_Nothing"},
        {"tap name:Ghost", "error: no visible object named \"Ghost\""},
        {"tap text:Counter:Apples", "error: no word \"Apples\" in Counter"},
        {"tap quest:Click_Money", "error: no visible object with a Click_Money detector"},
        {"tap bogus:1", "error: unknown selector"},
        {"wait soon", "error: wait needs seconds"},
        {"key enter", "error: unknown key"},
        {"expect pref Missing.Key 1", "error: expected pref Missing.Key = 1, got no such key"},
        {"screenshot /tmp/x.png", "error: screenshots are not available"},
        {"fly away", "error: unknown or incomplete command"},
        {"tap 540,1180", "ok"},
        {"expect text name:Counter \"Taps: 1\"", "ok"},
        {"# a comment", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Say(c.command).rfind(c.answerStart, 0), 0u) << c.command << " -> " << Say("dump");
}

TEST_F(DriverFixture, AppLifeCommandsReachTheEngine) {
    EXPECT_EQ(Say("pause on"), "ok");
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(Say("focus off"), "ok");
    EXPECT_FALSE(engine.hasFocus());
    auto before = engine.clock().UnixSeconds();
    EXPECT_EQ(Say("clock +3600"), "ok");
    EXPECT_NEAR(engine.clock().UnixSeconds() - before, 3600, 0.01);
    auto a = driver.Execute("quit");
    EXPECT_TRUE(a.quit);
    EXPECT_TRUE(engine.quitRequested());
}
