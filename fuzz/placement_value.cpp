// Remote values as the game reads them: the A/B group named by the placement key's text
// (member name in any case, or its number) and the game's whole-number settings.
#include "contracts/PlacementType.h"
#include "fuzz/FuzzSupport.h"
#include "remote/Remote.h"
#include "sdk/remote/RemoteConfig.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto group = remote::Remote::ToPlacementType(text);
    const auto n = static_cast<int32_t>(group);
    FUZZ_CHECK(n >= 0 && n <= static_cast<int32_t>(contracts::PlacementType::test2_win));
    // Every group but the default one comes from its own name or number only.
    if (group != contracts::PlacementType::default_) {
        std::string lower;
        for (unsigned char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        FUZZ_CHECK(lower == contracts::ToString(group) || text == std::to_string(n) || text == "0" + std::to_string(n));
    }
    if (const auto exact = contracts::ParsePlacementType(text)) {
        FUZZ_CHECK(contracts::ToString(*exact) == text);
        FUZZ_CHECK(remote::Remote::ToPlacementType(text) == *exact);
    }

    const sdk::remote::ConfigValue value{text, sdk::remote::ValueSource::RemoteValue};
    const int64_t whole = value.LongValue();
    if (whole != 0) {
        const std::string digits = std::to_string(whole);
        FUZZ_CHECK(text == digits || text == "+" + digits || text.find_first_not_of("+-0123456789") == std::string::npos);
    }
    return 0;
}
