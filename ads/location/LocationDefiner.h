#pragma once
// The component that runs one region lookup: a web GET of the lookup page (time-out and
// body cap), then the interface-language code the page assigns to the visitor.
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Engine.h"

#include <functional>
#include <string>

namespace ads {

class LocationDefiner : public engine::Component {
public:
    static constexpr int32_t WebRequestTimeout = 5;   // seconds, the default of the settings
    static constexpr size_t MaxPageBytes = 2u << 20;  // a bigger page is a failed lookup

    // Main thread. Starts the request routine; onComplete gets the code once, on the main
    // thread: the page's code, "" when the page names none, "default" when the request failed.
    void Launch(RegionLookupSettings settings, std::function<void(const std::string&)> onComplete);

    // The code in a page: the first "google.kHL='xx'" or "google.kHL='xx-YY'" assignment,
    // without its quotes; "" when there is none.
    static std::string ExtractCode(const std::string& page);

private:
    engine::Routine Request(RegionLookupSettings settings);

    std::function<void(const std::string&)> _onComplete;
};

}  // namespace ads
