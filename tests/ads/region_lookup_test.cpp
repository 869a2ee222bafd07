// The region lookup against a loopback web server: the code on the page, or "default" when
// the request fails in any way.
#include "AdsTestKit.h"
#include "ads/location/Location.h"
#include "ads/location/LocationDefiner.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using adstest::LoopbackServer;
using adstest::World;

namespace {

// Runs the region lookup against canned pages from a loopback server, with a fresh World for each
// case. Pages picks the reply by path. The table-driven test puts the address and time-out into
// the settings record before it builds the Location, so the lookup sees that case's values, then
// runs frames until the callback delivers a code. The second test makes no request and checks only
// what the settings loader returns.
std::optional<std::string> Pages(const std::string& path) {
    if (path == "/uk") return LoopbackServer::Ok("<script>var a=1;google.kHL='uk';var b=2;</script>");
    if (path == "/pt") return LoopbackServer::Ok("<html><script>var x=1;google.kHL='pt-BR';</script></html>");
    if (path == "/two") return LoopbackServer::Ok("google.kHL='be' ... google.kHL='ru'");
    // Both near misses must fail to match: the first lacks the google prefix, the second has no
    // quotes round its value. The request itself succeeds, so the expected code is empty and not
    // "default".
    if (path == "/none") return LoopbackServer::Ok("<html><body>kHL='' and google.kHL=42</body></html>");
    // The error body holds a valid assignment, so a lookup that ignored the status would deliver
    // "ru".
    if (path == "/missing") return LoopbackServer::Status("404 Not Found", "google.kHL='ru'");
    // The assignment comes after 3,145,728 filler bytes. Cutting the page short would give an
    // empty code and ignoring the cap would give "ru", so only a refused page yields "default".
    if (path == "/big") return LoopbackServer::Ok(std::string(3u << 20, 'x') + "google.kHL='ru'");
    return std::nullopt;  // "/silent": never answers
}

TEST(RegionLookup, DeliversThePagesCodeOnceOrDefaultWhenTheRequestFails) {
    LoopbackServer server(&Pages);
    struct Case {
        std::string name;
        std::string address;
        double timeout;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"a plain code", server.Url("/uk"), 5, "uk"},
        {"a code with a region part", server.Url("/pt"), 5, "pt-BR"},
        {"the first of two", server.Url("/two"), 5, "be"},
        {"a page without the assignment", server.Url("/none"), 5, ""},
        {"an error status", server.Url("/missing"), 5, "default"},
        {"a page over the size cap", server.Url("/big"), 5, "default"},
        {"a server that never answers", server.Url("/silent"), 0.3, "default"},
        {"a refused connection", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/", 5,
         "default"},
        {"no address set", "", 5, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.engine.resources().Put(ads::RegionLookupSettings::RecordName,
                                     {{"PageAddress", c.address}, {"TimeoutSeconds", c.timeout}});
        engine::LogCapture log;
        ads::Location location(world.engine);
        std::vector<std::string> codes;
        // Codes are appended, not overwritten, so a second delivery would show as an extra
        // element.
        location.RequestForCode([&](const std::string& code) { codes.push_back(code); });
        ASSERT_TRUE(world.FramesUntil([&] { return !codes.empty(); }));
        // The wait above stops at the first delivery. These extra frames leave time for a wrong
        // second one to arrive before the counts are checked.
        world.Frames(3);
        EXPECT_EQ(codes, std::vector<std::string>{c.code});
        EXPECT_EQ(log.Count("[Location] " + c.code), 1u);
        EXPECT_EQ(world.engine.Find("Location Definer"), nullptr) << "the lookup's object is discarded";
    }
}

TEST(RegionLookup, ThePackagedPageIsSecureWithTheFiveSecondTimeOut) {
    World world;
    auto packaged = ads::RegionLookupSettings::Load(world.engine.resources());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(packaged.PageAddress.rfind("https://", 0), 0u) << packaged.PageAddress;
    EXPECT_EQ(packaged.TimeoutSeconds, 5);
    // This record has no TimeoutSeconds, so the loader has to supply the library's own value.
    world.engine.resources().Put(ads::RegionLookupSettings::RecordName, {{"PageAddress", "https://example.test/"}});
    EXPECT_EQ(ads::RegionLookupSettings::Load(world.engine.resources()).TimeoutSeconds,
              ads::LocationDefiner::WebRequestTimeout);
}

}  // namespace
