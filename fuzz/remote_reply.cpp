// The remote-configuration server's answer: a JSON object of key -> text.
#include "fuzz/FuzzSupport.h"
#include "sdk/remote/RemoteConfig.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto values = sdk::remote::RemoteConfig::ParseValues(body, why);
    // A refused body must leave a reason in why; an accepted one may leave it empty.
    FUZZ_CHECK(values || !why.empty());
    if (!values) return 0;
    for (const auto& [key, value] : *values) {
        // The number is dropped, so this step fails only by crashing or throwing, whatever text
        // the value holds.
        const sdk::remote::ConfigValue v{value, sdk::remote::ValueSource::RemoteValue};
        (void)v.LongValue();
    }
    return 0;
}
