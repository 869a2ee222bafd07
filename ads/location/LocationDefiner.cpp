#include "ads/location/LocationDefiner.h"

#include "engine/core/Log.h"
#include "engine/core/WebTask.h"

#include <string_view>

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

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

// The assignment google.kHL='<letters>[-<letters>]' (the character after "google" may be any
// but a line break), matched by hand over the whole page: a backtracking expression engine
// recurses per character and would need the page cut into windows, missing long codes.
std::string LocationDefiner::ExtractCode(const std::string& page) {
    constexpr std::string_view kGoogle = "google";
    constexpr std::string_view kAnchor = "kHL='";
    constexpr size_t kLead = 7;  // "google" and the character after it
    for (size_t at = page.find(kAnchor); at != std::string::npos; at = page.find(kAnchor, at + 1)) {
        if (at < kLead) continue;
        const char dot = page[at - 1];
        if (page.compare(at - kLead, kGoogle.size(), kGoogle) != 0 || dot == '\n' || dot == '\r') continue;
        size_t i = at + kAnchor.size();
        const size_t start = i;
        while (i < page.size() && IsLetter(page[i])) ++i;
        if (i == start) continue;
        if (i < page.size() && page[i] == '-') {
            ++i;
            while (i < page.size() && IsLetter(page[i])) ++i;
        }
        if (i < page.size() && page[i] == '\'') return page.substr(start, i - start);
    }
    return {};
}

}  // namespace ads
