#pragma once
// Where the region lookup asks: the settings record "Region Lookup Settings", a setting of
// the build that --resources can override (tests point it at a loopback server).
//   { "PageAddress": "https://...", "TimeoutSeconds": 5 }
#include "engine/core/Resources.h"

#include <string>

namespace ads {

struct RegionLookupSettings {
    static constexpr const char* RecordName = "Region Lookup Settings";
    std::string PageAddress;    // empty when the record is missing: the lookup then fails
    double TimeoutSeconds = 5;  // the whole request, connection included

    // The record; a missing or malformed one is logged and gives an empty address.
    static RegionLookupSettings Load(const engine::Resources& resources);
};

}  // namespace ads
