// With the libraries' logging switched off, no console line of a whole run carries an SDK key
// or the player's client id; switched on, the client id shows, so the check can see it.
#include "GameRun.h"

#include "analytics/modules/MyMessagingListener.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

nlohmann::json Packaged(const std::string& record) {
    const char* src = std::getenv("PR_SOURCE_DIR");
    if (!src) throw std::runtime_error("PR_SOURCE_DIR is not set");
    return nlohmann::json::parse(std::ifstream(std::string(src) + "/resources/" + record + ".json"));
}

// The client id the run sent with its events.
std::string ClientIdOf(const nettest::Game& game) {
    std::ifstream in(game.dataDir() / "analytics-firebase.jsonl");
    std::stringstream s;
    s << in.rdbuf();
    std::smatch m;
    const std::string text = s.str();
    return std::regex_search(text, m, std::regex("\"client_id\":\"([0-9a-f]{32})\"")) ? m[1].str() : "";
}

TEST(Secrets, NoConsoleLineCarriesAnSdkKeyOrTheClientIdWhenLoggingIsOff) {
    const std::vector<std::string> keys = {"FLURRY-KEY-7f3a", "APPMETRICA-KEY-91c2", "MYTRACKER-KEY-44d0"};
    auto records = [&](bool logging) {
        std::map<std::string, nlohmann::json> r;
        r["Halvane Analytics Settings"] = {
            {"FlurryKey", keys[0]}, {"AppmetricaKey", keys[1]}, {"MyTrackerKey", keys[2]}, {"IsLoggerEnabled", logging}};
        for (const char* name : {"Halvane Ads Settings", "Yandex Ads Settings", "Halvane Remote Settings"}) {
            r[name] = Packaged(name);
            r[name]["IsLoggerEnabled"] = logging;
        }
        r["Region Lookup Settings"] = {{"PageAddress", "http://127.0.0.1:9/"}};
        return r;
    };
    // Start-up sends the first events; the play screen and a scene change send more.
    const std::string script = std::string(nettest::kToStartScreen) + "tap click:OnClick_Play\nwait 3\nquit\n";
    nettest::Game off("logging off", records(false), script);
    nettest::Game on("logging on", records(true), script);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ASSERT_EQ(off.Wait(deadline), 0) << off.Output();
    ASSERT_EQ(on.Wait(deadline), 0) << on.Output();

    const std::string quiet = off.Output();
    const std::string id = ClientIdOf(off);
    ASSERT_EQ(id.size(), 32u) << "the run sent no events";
    EXPECT_EQ(quiet.find(id), std::string::npos) << quiet;
    for (auto& key : keys) EXPECT_EQ(quiet.find(key), std::string::npos) << key << " in:\n" << quiet;

    const std::string loud = on.Output();
    EXPECT_NE(loud.find(ClientIdOf(on)), std::string::npos) << "the check cannot see a client id at all";
}

TEST(Secrets, ARefreshedPushTokenIsNotWrittenToTheConsole) {
    engine::LogCapture log;
    analytics::MyMessagingListener listener;
    listener.OnTokenRefresh("push-token-5be1c0");
    EXPECT_TRUE(log.Contains("Flurry Messaging Token Refresh: (17 characters, not shown)"));
    EXPECT_FALSE(log.Contains("push-token-5be1c0"));
}

}  // namespace
