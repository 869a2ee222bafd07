// The region lookup gives up after the time-out its settings record configures, not after
// the library's default.
#include "AdsTestKit.h"
#include "ads/location/Location.h"
#include "ads/location/LocationDefiner.h"
#include "ads/location/RegionLookupSettings.h"

#include <gtest/gtest.h>

#include <chrono>

using adstest::LoopbackServer;
using adstest::World;

TEST(RegionTimeout, ASilentPageFallsBackToDefaultAfterTheConfiguredTimeOut) {
    LoopbackServer server([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    World world;
    world.engine.resources().Put(ads::RegionLookupSettings::RecordName,
                                 {{"PageAddress", server.Url("/silent")}, {"TimeoutSeconds", 0.3}});
    ads::Location location(world.engine);
    std::vector<std::string> codes;
    const auto started = std::chrono::steady_clock::now();
    location.RequestForCode([&](const std::string& code) { codes.push_back(code); });
    // Well short of the library's default of five seconds.
    ASSERT_TRUE(world.FramesUntil([&] { return !codes.empty(); }, std::chrono::seconds(3)))
        << "still waiting after 3 s: the configured 0.3 s time-out was not used";
    EXPECT_EQ(codes, std::vector<std::string>{"default"});
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250)) << "gave up before the time-out";
    static_assert(ads::LocationDefiner::WebRequestTimeout >= 5);
}
