/*
 * Reads the lookup's page address and time-out from a JSON record, logging problems instead of
 * throwing. An empty address is the failure signal: LocationDefiner::Request then makes no web
 * call and answers "default".
 */
#include "ads/location/RegionLookupSettings.h"

#include "ads/location/LocationDefiner.h"
#include "engine/core/Log.h"


namespace ads {

RegionLookupSettings RegionLookupSettings::Load(const engine::Resources& resources) {
    RegionLookupSettings s;
    // Set before the record is read, so the early return below carries a usable time-out too.
    s.TimeoutSeconds = LocationDefiner::WebRequestTimeout;
    auto record = resources.LoadJson(RecordName);
    if (!record || !record->is_object()) {
        engine::Log::Errorf("[Location] settings \"{}\" missing or not an object; the lookup cannot run", RecordName);
        return s;
    }
    auto address = record->find("PageAddress");
    // The end() test must come first, because an absent key gives an iterator that may not be
    // dereferenced.
    if (address != record->end() && address->is_string())
        s.PageAddress = address->get<std::string>();
    else
        engine::Log::Errorf("[Location] settings \"{}\" has no text \"PageAddress\"", RecordName);
    // Past a few minutes a lookup only holds start-up; the fallback region is always there.
    engine::ReadField(*record, "TimeoutSeconds", s.TimeoutSeconds, RecordName, "[Location] ", {0.01, 300});
    return s;
}

}  // namespace ads
