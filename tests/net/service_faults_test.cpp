// The region lookup and the remote configuration against every network fault: each ends in
// its fallback within its time-out, and nothing the remote configuration stored is lost.
#include "NetFaults.h"

#include "ads/location/Location.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "remote/Remote.h"
#include "engine/web/WebClient.h"
#include "sdk/remote/RemoteConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using nettest::FaultSet;

namespace {

// Both services get this in their settings records. The trickle server sends one byte every 1000
// ms, so its answer is still incomplete when this time is up.
constexpr double kTimeout = 1.0;  // seconds; the services' own are 5
// Added to kTimeout this makes 3 s, well under the 10 s at which SecondsUntil gives up, so a late
// fallback and a missing one fail on different lines.
constexpr double kSlack = 2.0;    // a loaded machine: a worker's start, the frame that hands the answer over

// Runs frames until done() holds; the network is real, so this waits on real time.
// Returns the seconds it took, or a negative number after 10 s.
double SecondsUntil(engine::Engine& engine, const std::function<bool()>& done) {
    // done() is asked before the first frame, so a condition that already holds returns about 0
    // without running the engine. Each pass hands the engine 1/60 s of game time but sleeps only 1
    // ms, so game time can run ahead of real time; the result is measured on the steady clock. The
    // -1 of a give-up would pass an upper bound such as EXPECT_LE, so callers must rule it out
    // first.
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return -1;
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Binary mode keeps the bytes as they are, which the before and after comparison of the cache
// needs. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NetworkFaults, TheRegionLookupFallsBackToDefaultWithinItsTimeOut) {
    FaultSet faults("<script>google.kHL='ru';</script>");
    for (const auto& fault : faults.All()) {
        SCOPED_TRACE(fault.name);
        engine::Engine engine;
        engine.resources().Put(ads::RegionLookupSettings::RecordName,
                               {{"PageAddress", fault.url}, {"TimeoutSeconds", kTimeout}});
        // Only the https to http case sets this. With the certificate trusted the handshake
        // succeeds and the client gets as far as the redirect, so the log names the downgrade and
        // not the certificate.
        if (fault.trustTheCertificate) engine.web().SetTrustedCertificates(faults.cert.certPem);
        // Capturing starts before the request is made, so a warning logged at once is seen too.
        engine::LogCapture log;
        ads::Location location(engine);
        // A list and not one string, so a callback that had run twice by the time of the check
        // would show as a second entry.
        std::vector<std::string> codes;
        location.RequestForCode([&](const std::string& code) { codes.push_back(code); });
        const double took = SecondsUntil(engine, [&] { return !codes.empty(); });
        ASSERT_GE(took, 0) << "no code after 10 s";
        EXPECT_LE(took, kTimeout + kSlack);
        EXPECT_EQ(codes, std::vector<std::string>{"default"});
        EXPECT_TRUE(log.Contains("[Location] default"));
        EXPECT_TRUE(log.Contains("failed: ")) << "the warning says why";
        EXPECT_TRUE(log.Contains(fault.why)) << "the warning says why";
    }
}

// The control for the test above: same page and same time-out, but the "/good" path. Without it, a
// lookup that answered "default" to everything would pass every fault case.
TEST(NetworkFaults, TheGoodPagesServeTheirCodeSoTheFaultsAloneFail) {
    FaultSet faults("<script>google.kHL='ru';</script>");
    for (bool secure : {false, true}) {
        engine::Engine engine;
        engine.resources().Put(ads::RegionLookupSettings::RecordName,
                               {{"PageAddress", (secure ? faults.secure : faults.plain).Url("/good")},
                                {"TimeoutSeconds", kTimeout}});
        engine.web().SetTrustedCertificates(faults.cert.certPem);
        ads::Location location(engine);
        std::string code;
        location.RequestForCode([&](const std::string& c) { code = c; });
        ASSERT_GE(SecondsUntil(engine, [&] { return !code.empty(); }), 0);
        EXPECT_EQ(code, "ru") << (secure ? "https" : "http");
    }
}

// The remote values the good page answers, and what an earlier start had activated.
const nlohmann::json kServed = {{"AB_demo_v1_0_0", "control"}, {"privacy", "served text"}};
// Written to the cache file before a run. Its "privacy" differs from the one in kServed, so the
// text shows which set is in use, and it has no AB_demo_v1_0_0, so after a failed fetch the
// placement can only be the registered default.
const nlohmann::json kEarlier = {{"active", {{"privacy", "earlier text"}}}, {"fetchTime", 1766000000}};

// The starting values match no expected result: took is negative, and placement is neither
// default_ nor control, so a value that was not filled in cannot pass for an answer.
struct RemoteRun {
    bool fetched = false;
    double took = -1;
    contracts::PlacementType placement = contracts::PlacementType::test;
    std::string privacy;
};

// One whole start of the remote configuration on dataDir, with an engine that lives only for this
// call. The values are copied into the returned struct before the engine goes, and they are read
// even when no fetch was reported, so callers check fetched first.
RemoteRun FetchFrom(const std::string& url, const std::string& trust, const std::filesystem::path& dataDir) {
    engine::EngineOptions o;
    o.dataDir = dataDir;
    engine::Engine engine(std::move(o));
    engine.resources().Put("Halvane Remote Settings", {{"ProjectNameForVariable", "demo"},
                                                       {"PrivacyPolicyVariable", "privacy"},
                                                       {"IsLoggerEnabled", false}});
    engine.resources().Put(sdk::remote::RemoteConfigSettings::RecordName, {{"url", url}, {"timeoutSeconds", kTimeout}});
    engine.web().SetTrustedCertificates(trust);
    remote::Remote remote(engine);
    RemoteRun run;
    // Subscribed before Initialize(), so an event raised early is not missed.
    remote.SubscribeOnFetch([&] { run.fetched = true; });
    auto init = remote.Initialize();
    run.took = SecondsUntil(engine, [&] { return run.fetched; });
    run.placement = remote.GetPlacementType();
    run.privacy = remote.GetPrivacyText();
    return run;
}

TEST(NetworkFaults, TheRemoteConfigurationRaisesOnFetchWithTheEarlierValuesWithinItsTimeOut) {
    FaultSet faults(kServed.dump());
    for (const auto& fault : faults.All()) {
        SCOPED_TRACE(fault.name);
        testsupport::TempDir dir("pr-net");
        const auto cache = dir.path() / sdk::remote::RemoteConfig::CacheFileName;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the next line reads it back.
        std::ofstream(cache) << kEarlier.dump();
        const std::string before = ReadFile(cache);

        engine::LogCapture log;
        RemoteRun run = FetchFrom(fault.url, fault.trustTheCertificate ? faults.cert.certPem : "", dir.path());
        EXPECT_TRUE(log.Contains("[RemoteConfig] fetch failed: ")) << "the warning says why";
        EXPECT_TRUE(log.Contains(fault.why)) << "the warning says why";
        // This must stop the case before the time is checked: a run that gave up has took = -1,
        // which is below any limit.
        ASSERT_TRUE(run.fetched) << "no OnFetch after 10 s";
        EXPECT_LE(run.took, kTimeout + kSlack);
        EXPECT_EQ(run.placement, contracts::PlacementType::default_) << "the registered default";
        EXPECT_EQ(run.privacy, "earlier text") << "the value activated at an earlier start";
        EXPECT_EQ(ReadFile(cache), before) << "a failed fetch touched the stored values";
    }
    // The same servers' good page is taken, over http and over https.
    for (auto* server : {&faults.plain, &faults.secure}) {
        // A new folder with no cache file, so "served text" and control can only have come from
        // the server.
        testsupport::TempDir dir("pr-net");
        RemoteRun run = FetchFrom(server->Url("/good"), faults.cert.certPem, dir.path());
        EXPECT_EQ(run.placement, contracts::PlacementType::control) << server->Url("/good");
        EXPECT_EQ(run.privacy, "served text");
        const auto cache = dir.path() / sdk::remote::RemoteConfig::CacheFileName;
        // The permissions are compared for equality, so one extra bit for the group or for others
        // fails the test.
        EXPECT_EQ(std::filesystem::status(cache).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << "the stored values are the player's alone";
    }
}

}  // namespace
