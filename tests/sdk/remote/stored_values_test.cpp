// The remote values an earlier start stored are outside input: a wild fetch time counts as
// no fetch, and the activated values beside it are kept.
#include "sdk/remote/RemoteConfig.h"

#include "engine/core/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using sdk::remote::RemoteConfig;

TEST(RemoteConfigCache, AFetchTimeOutOfRangeCountsAsNoFetchAndKeepsTheValues) {
    struct Case {
        const char* fetchTime;
        int64_t seconds;  // what is read back; 0 for no fetch
    };
    const Case cases[] = {
        {"1766000000", 1766000000},          {"7258118399", 7258118399}, {"9223372036854775807", 0},
        {"18446744073709551615", 0},         {"-5", 0},                  {"7258118400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetchTime);
        testsupport::TempDir dir("pr-remote-cache");
        std::ofstream(dir.path() / RemoteConfig::CacheFileName)
            << R"({"active": {"k": "kept"}, "fetchTime": )" << c.fetchTime << "}";
        engine::EngineOptions o;
        o.dataDir = dir.path();
        engine::Engine engine(std::move(o));
        auto& config = engine.Get<RemoteConfig>();
        EXPECT_EQ(config.GetValue("k").StringValue, "kept");
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(config.Info().fetchTime.time_since_epoch()).count(),
                  c.seconds);
    }
}
