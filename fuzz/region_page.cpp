// The region lookup page: the code of its first google.kHL='..' assignment. Small pages are
// also matched with the expression the lookup is defined by, and must agree.
#include "ads/location/LocationDefiner.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string code = ads::LocationDefiner::ExtractCode(page);
    FUZZ_CHECK(code.size() <= page.size());
    FUZZ_CHECK(std::all_of(code.begin(), code.end(),
                           [](char c) { return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }));
    // The backtracking matcher recurses per character: only short pages go through it.
    if (size <= 512) {
        static const std::regex kPattern("google.kHL='[a-zA-Z]+-?[a-zA-Z]*'");
        std::smatch m;
        std::string expected;
        if (std::regex_search(page, m, kPattern)) {
            expected = m.str().substr(std::string("google.kHL='").size());
            expected.erase(std::remove(expected.begin(), expected.end(), '\''), expected.end());
        }
        FUZZ_CHECK(code == expected);
    }
    return 0;
}
