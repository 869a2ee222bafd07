#include "ads/location/LocationDefiner.h"

#include "engine/core/Log.h"
#include "engine/core/WebTask.h"

#include <regex>

namespace ads {

void LocationDefiner::Launch(RegionLookupSettings settings, std::function<void(const std::string&)> onComplete) {
    _onComplete = std::move(onComplete);
    StartCoroutine(Request(std::move(settings)));
}

engine::Routine LocationDefiner::Request(RegionLookupSettings settings) {
    std::string code = "default";
    if (settings.PageAddress.empty()) {
        engine::Log::Error("[Location] no lookup page address is set");
    } else {
        auto request = engine::GetAsync(
            GetEngine(), engine::WebRequest{settings.PageAddress, settings.TimeoutSeconds, MaxPageBytes});
        engine::WebResult result = co_await request;
        if (result.ok)
            code = ExtractCode(result.body);
        else
            engine::Log::Warningf("[Location] lookup of {} failed: {}", settings.PageAddress, result.error);
    }
    if (auto done = std::exchange(_onComplete, {})) done(code);
}

std::string LocationDefiner::ExtractCode(const std::string& page) {
    static const std::regex kAssignment("google.kHL='[a-zA-Z]+-?[a-zA-Z]*'");
    static constexpr std::string_view kPrefix = "google.kHL='";
    // Every match holds "kHL='" right after its first seven characters, so only the spots
    // where that text occurs need the expression; the first that matches is the first match.
    constexpr std::string_view kAnchor = "kHL='";
    constexpr size_t kLead = 7;  // "google."
    constexpr size_t kWindow = 160;
    for (size_t at = page.find(kAnchor); at != std::string::npos; at = page.find(kAnchor, at + 1)) {
        if (at < kLead) continue;
        const size_t start = at - kLead;
        std::smatch m;
        const std::string window = page.substr(start, kWindow);
        if (!std::regex_search(window, m, kAssignment, std::regex_constants::match_continuous)) continue;
        std::string code = m.str();
        if (auto p = code.find(kPrefix); p != std::string::npos) code.erase(p, kPrefix.size());
        std::erase(code, '\'');
        return code;
    }
    return {};
}

}  // namespace ads
