#pragma once
// Values the ad network stand-ins hand to their callers.
#include <cstdint>
#include <string>

namespace sdk {

// Options of one advert request. The stand-ins read nothing from it; callers pass it
// because a real network takes targeting and consent extras here.
struct AdRequest {};

// A load or show failure of the primary network.
struct AdError {
    int code = 0;
    std::string message;
    // "Code: 3, Message: No fill."
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

// The revenue of one impression, in micro-units of the currency (1 USD = 1 000 000).
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// Banner size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Standard() { return {320, 50}; }
};

enum class AdPosition { Bottom, Top };

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* ToString(AdFormat format);

// One load a network was asked for (tests read them back).
struct LoadRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    bool operator==(const LoadRecord&) const = default;
};

}  // namespace sdk
