// The whole game, headless, with the region lookup and the remote configuration pointed at a
// misbehaving server: start-up still passes the splash to the start screen.
#include "GameRun.h"
#include "NetFaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StartupUnderNetworkFaults, TheSplashReachesTheStartScreenWhateverTheServersDo) {
    nettest::FaultSet region("<script>google.kHL='ru';</script>");
    nettest::FaultSet remote(nlohmann::json{{"AB_portal_riddles_v1_0_0", "control"}}.dump());
    const auto regionFaults = region.All();
    const auto remoteFaults = remote.All();

    // All at once, so the set costs about one start-up and two time-outs.
    std::vector<std::unique_ptr<nettest::Game>> games;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < regionFaults.size(); ++i) {
        // The game trusts the system's store only, so the downgrade case fails at the certificate.
        games.push_back(std::make_unique<nettest::Game>(
            regionFaults[i].name,
            std::map<std::string, nlohmann::json>{
                {"Region Lookup Settings", {{"PageAddress", regionFaults[i].url}, {"TimeoutSeconds", 1}}},
                {"Remote Config Settings", {{"url", remoteFaults[i].url}, {"timeoutSeconds", 1}}}},
            std::string(nettest::kToStartScreen) + "quit\n"));
    }
    for (auto& game : games) {
        SCOPED_TRACE(game->name());
        const int status = game->Wait(start + std::chrono::seconds(60));
        const std::string out = game->Output();
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[Location] default"), std::string::npos) << out;
        EXPECT_NE(out.find("[IRemote] Remote Fetched! default"), std::string::npos) << out;
        EXPECT_NE(out.find("scene \"StartScreen\" loading"), std::string::npos) << out;
    }
}

}  // namespace
