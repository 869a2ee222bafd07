// The splash waits for the advertising service without a time-out of its own, so every
// way the advertising start-up can go wrong must still end in "ready".
#include "ads/AdsTestKit.h"

#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/location/RegionLookupSettings.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <gtest/gtest.h>

using adstest::LoopbackServer;

namespace {

// Serves a page whose script names the language given by the path: "/en" sets google.kHL to 'en'.
// Returning nothing leaves the request open, which forces the time-out.
std::optional<std::string> Pages(const std::string& path) {
    if (path == "/silent") return std::nullopt;  // never answers
    return LoopbackServer::Ok("<script>google.kHL='" + path.substr(1) + "';</script>");
}

}  // namespace

// Every row breaks one part of the start-up, or two, in a world of its own, and expects exactly
// one ready call. The language of the page picks the network: "en" leads to the primary one and
// "ru" to the alternative.
TEST(AdvertisingStartUp, ReportsReadyOnceWhateverFails) {
    LoopbackServer server(&Pages);
    struct Case {
        std::string name;
        std::string page;  // region lookup page
        // In seconds. The silent page gets 0.3 to keep the test short.
        double timeout;
        nlohmann::json primary, alternative;  // network behaviour
        bool adsSwitchedOff;
    };
    const nlohmann::json fill = {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}};
    const nlohmann::json noFill = {{"LoadDelaySeconds", 0}, {"FillRate", 0.0}, {"LoadFailureMessage", "No fill."}};
    // Nothing listens on this port, so the connection fails at once instead of timing out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
    const std::vector<Case> cases = {
        {"primary network fails every load", server.Url("/en"), 5, noFill, fill, false},
        {"alternative network fails every load", server.Url("/ru"), 5, fill, noFill, false},
        {"adverts switched off, primary network", server.Url("/en"), 5, fill, fill, true},
        {"adverts switched off, alternative network", server.Url("/ru"), 5, fill, fill, true},
        {"region lookup times out", server.Url("/silent"), 0.3, fill, fill, false},
        {"region lookup refused, and no fill", refused, 5, noFill, noFill, false},
        {"no region lookup page set", "", 5, fill, fill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adstest::World world;
        world.engine.resources().Put("Ad Network Settings",
                                     {{"Primary", c.primary}, {"Alternative", c.alternative}, {"PixelsPerDp", 3}});
        world.engine.resources().Put(ads::RegionLookupSettings::RecordName,
                                     {{"PageAddress", c.page}, {"TimeoutSeconds", c.timeout}});
        // Stored before the service is built, so the service finds adverts already switched off.
        if (c.adsSwitchedOff) world.engine.prefs().SetInt("AdsShowLogic.Ads", 0);
        ads::AdsService service(world.engine, std::make_shared<adstest::RecordingAnalytics>(),
                                std::make_shared<ads::AdsLogger>());
        int ready = 0;
        service.Initialize(contracts::PlacementType::default_, [&] { ++ready; }, true);
        EXPECT_TRUE(world.FramesUntil([&] {
            // Waits for the alternative network's events on every pass, so that their results are
            // there for the next frame to deliver.
            world.engine.Get<sdk::AlternativeAdNetwork>().WaitForEvents();
            return ready > 0;
        }));
        // The loop above stops at the first ready call. These extra frames give a second one time
        // to arrive, without which the count of 1 would prove little.
        world.Frames(30);
        world.engine.Get<sdk::AlternativeAdNetwork>().WaitForEvents();
        world.Frames(2);
        EXPECT_EQ(ready, 1);
    }
}
