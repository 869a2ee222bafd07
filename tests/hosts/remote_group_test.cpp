// The remote group reaches every consumer: a loopback remote-configuration server that
// answers group "2" puts this player in group "test" in all four analytics logs and in
// the advertising units chosen.
#include "hosts/App.h"

#include "engine/core/Log.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::LoopbackServer;

namespace {
// A file that cannot be opened gives an empty string, which the caller's search for an event then
// reports as not found.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Runs the whole app in this process against a local server, with a resources directory built for
// the test, then judges the run by its captured log and by the analytics files left in the data
// directory.
TEST(RemoteGroup, AServerAnsweringTwoPutsThePlayerInGroupTestEverywhere) {
    LoopbackServer server([](const std::string& path) -> std::optional<std::string> {
        if (path == "/config") return LoopbackServer::Ok(R"({"AB_portal_riddles_v1_0_0": "2"})");
        return LoopbackServer::Status("404 Not Found", "");
    });
    testsupport::TempDir dir("pr-remote-group");
    const fs::path resources = dir.path() / "resources", data = dir.path() / "data";
    fs::create_directories(resources);
    const char* source = std::getenv("PR_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    fs::copy_file(fs::path(source) / "tests/scenarios/resources/Region Lookup Settings.json",
                  resources / "Region Lookup Settings.json");
    // The address comes from the running server, so the server has to exist before this file is
    // written, and the file before the app starts.
    std::ofstream(resources / "Remote Config Settings.json") << nlohmann::json{{"url", server.Url("/config")}}.dump();
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << "tap click:ApplyPolicy\nwait 0.5\ntap click:Consent\nwait 7\n";

    hosts::AppOptions o;
    o.headless = true;
    o.dataDir = data;
    o.resources = resources;
    o.script = script.string();
    o.lang = "en";
    o.now = "2026-12-23T10:00:00";
    // Has to be in place before RunApp, since the checks below read the lines logged during the
    // run.
    engine::LogCapture log;
    ASSERT_EQ(hosts::RunApp(o), 0);

    std::string lines;
    for (auto& l : log.Lines()) lines += l.text + "\n";
    SCOPED_TRACE(lines.substr(0, 3000));
    EXPECT_GE(server.Accepted(), 1);
    EXPECT_TRUE(log.Contains("[IRemote] Remote Fetched! 2"));
    EXPECT_TRUE(log.Contains("advertising: initialising for group \"test\""));
    // The adverts load from the test group's units.
    EXPECT_TRUE(log.Contains("ad unit: halvane-interstitial-test"));
    EXPECT_TRUE(log.Contains("ad unit: halvane-rewarded-test"));
    EXPECT_TRUE(log.Contains("placement_id : halvane-banner-test"));
    // One unit name containing "-default" anywhere in the run fails this, so loading the default
    // group's adverts first and switching later would not pass.
    EXPECT_FALSE(log.Contains("-default"));
    // Each backend writes its own file, for example analytics-flurry.jsonl. Lines without
    // AB_remote_config are skipped, and those with it must also contain "test".
    for (const char* backend : {"firebase", "flurry", "appmetrica", "mytracker"}) {
        SCOPED_TRACE(backend);
        const std::string events = Slurp(data / (std::string("analytics-") + backend + ".jsonl"));
        std::istringstream lines(events);
        bool found = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("AB_remote_config") == std::string::npos) continue;
            found = true;
            EXPECT_NE(line.find("test"), std::string::npos) << line;
        }
        // Without this, a missing file or one with no such event would pass, because the loop
        // would have had nothing to check.
        EXPECT_TRUE(found) << events.substr(0, 400);
    }
}
