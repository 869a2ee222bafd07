#include "ads/location/RegionLookupSettings.h"

#include "ads/location/LocationDefiner.h"
#include "engine/core/Log.h"

#include <cmath>

namespace ads {

RegionLookupSettings RegionLookupSettings::Load(const engine::Resources& resources) {
    RegionLookupSettings s;
    s.TimeoutSeconds = LocationDefiner::WebRequestTimeout;
    auto record = resources.LoadJson(RecordName);
    if (!record || !record->is_object()) {
        engine::Log::Errorf("[Location] settings \"{}\" missing or not an object; the lookup cannot run", RecordName);
        return s;
    }
    auto address = record->find("PageAddress");
    if (address != record->end() && address->is_string())
        s.PageAddress = address->get<std::string>();
    else
        engine::Log::Errorf("[Location] settings \"{}\" has no text \"PageAddress\"", RecordName);
    auto timeout = record->find("TimeoutSeconds");
    if (timeout != record->end()) {
        if (timeout->is_number() && std::isfinite(timeout->get<double>()) && timeout->get<double>() > 0)
            s.TimeoutSeconds = timeout->get<double>();
        else
            engine::Log::Warningf("[Location] settings \"{}\": TimeoutSeconds {} ignored", RecordName, timeout->dump());
    }
    return s;
}

}  // namespace ads
