// The remote configuration's activated values as kept in the data folder between runs
// ("remote-config.json"): read back when the SDK starts, whatever the file holds.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/remote/RemoteConfig.h"

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::ScratchDir();
    {
        std::ofstream file(dir / sdk::remote::RemoteConfig::CacheFileName, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::EngineOptions options;
    options.dataDir = dir;
    engine::Engine engine(std::move(options));
    const sdk::remote::RemoteConfig config(engine);
    FUZZ_CHECK(config.Info().lastFetchStatus == sdk::remote::LastFetchStatus::Success);
    const auto value = config.GetValue("AB_portal_v1_0_0");
    (void)value.LongValue();
    return 0;
}
