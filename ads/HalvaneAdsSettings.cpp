/*
 * Turns a JSON settings record into typed settings, then into the lookup map used to pick ad-unit
 * ids. Reading is lenient: a bad entry is dropped on its own and the rest is kept, and only a
 * record that is not an object is refused as a whole. FromJson reads the logging switch first and
 * passes it down, so warnings about a record obey that same record. Convert runs afterwards on the
 * finished settings and settles duplicates.
 */
#include "ads/HalvaneAdsSettings.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>

namespace ads {
namespace {
using nlohmann::json;

template <class T>
void Read(const json& record, const char* key, T& out, const std::string& recordName, bool log,
          engine::FieldRange range = {}) {
    engine::ReadField(record, key, out, recordName, "[IAds] ", range, log);
}

// The record's own logging switch, read before anything that might want to say something.
bool LoggerEnabledIn(const json& record) {
    auto it = record.find("IsLoggerEnabled");
    // Only a real JSON true switches logging on; 1 or "true" count as off.
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

std::optional<contracts::PlacementType> GroupOf(const json& value) {
    if (value.is_string()) return contracts::ParsePlacementType(value.get<std::string>());
    if (value.is_number_integer()) {
        // Compared as 64-bit before the cast, so 4294967296 is refused rather than wrapping round
        // to 0. A number written as 2.0 is not an integer here and is refused too.
        const auto n = value.get<int64_t>();
        for (int i = 0; i <= 5; ++i)
            if (n == i) return static_cast<contracts::PlacementType>(i);
    }
    return std::nullopt;
}

std::vector<Configurations> ReadConfigurations(const json& record, const char* key, const std::string& recordName,
                                               bool log) {
    std::vector<Configurations> out;
    auto it = record.find(key);
    if (it == record.end()) return out;
    if (!it->is_array()) {
        if (log) engine::Log::Warningf("[IAds] settings \"{}\": \"{}\" is not a list; ignored", recordName, key);
        return out;
    }
    for (const json& entry : *it) {
        // The key must be checked first: indexing a const json object with an absent key is
        // undefined behaviour.
        if (!entry.is_object() || !entry.contains("PlacementType")) {
            if (log)
                engine::Log::Warningf("[IAds] settings \"{}\": an entry of \"{}\" has no PlacementType; ignored",
                                      recordName, key);
            continue;
        }
        auto group = GroupOf(entry["PlacementType"]);
        if (!group) {
            if (log)
                engine::Log::Warningf("[IAds] settings \"{}\": unknown PlacementType {} in \"{}\"; entry ignored",
                                      recordName, engine::JsonExcerpt(entry["PlacementType"]), key);
            continue;
        }
        Configurations c;
        c.PlacementType = *group;
        auto pairs = entry.find("RemotePair");
        if (pairs != entry.end() && pairs->is_array()) {
            for (const json& p : *pairs) {
                // BlockType is required; Identifier may be absent but not of another type, since
                // value() throws when the type does not fit.
                if (!p.is_object() || !p.contains("BlockType") || !p["BlockType"].is_string() ||
                    (p.contains("Identifier") && !p["Identifier"].is_string())) {
                    if (log)
                        engine::Log::Warningf("[IAds] settings \"{}\": malformed RemotePair {} for group \"{}\"; ignored",
                                              recordName, engine::JsonExcerpt(p), contracts::ToString(*group));
                    continue;
                }
                // A pair without Identifier is kept with an empty id, so AdjustPlacements finds
                // the key and does not warn.
                c.RemotePair.push_back({p["BlockType"].get<std::string>(), p.value("Identifier", std::string{})});
            }
        } else if (pairs != entry.end() && log) {
            engine::Log::Warningf("[IAds] settings \"{}\": RemotePair of group \"{}\" is not a list; ignored",
                                  recordName, contracts::ToString(*group));
        }
        // Kept even with no usable pairs. The group then exists, so AdjustPlacements takes it with
        // empty ids and does not fall back to "default".
        out.push_back(std::move(c));
    }
    return out;
}
}  // namespace

std::optional<HalvaneAdsSettings> HalvaneAdsSettings::FromJson(const json& record, const std::string& recordName) {
    // Not an object: no switch to read, so nothing is said; the caller raises the not-set-up error.
    if (!record.is_object()) return std::nullopt;
    HalvaneAdsSettings s;
    const bool log = LoggerEnabledIn(record);
    s.PlacementsIOS = ReadConfigurations(record, "PlacementsIOS", recordName, log);
    s.PlacementsAndroid = ReadConfigurations(record, "PlacementsAndroid", recordName, log);
    Read(record, "EnableLimitations", s.EnableLimitations, recordName, log);
    // A day between interstitials is already "never"; a negative press limit is always met.
    Read(record, "TimeLimit", s.TimeLimit, recordName, log, {0, 86400});
    Read(record, "ClicksLimit", s.ClicksLimit, recordName, log, {0, 1000000});
    Read(record, "IsLoggerEnabled", s.IsLoggerEnabled, recordName, log);
    return s;
}

PlacementMap HalvaneAdsSettings::Convert(const HalvaneAdsSettings& adsSettings) {
    PlacementMap map;
    for (const Configurations& c : adsSettings.PlacementsAndroid) {
        std::map<std::string, std::string> blocks;
        for (const RemotePair& p : c.RemotePair) {
            // emplace does the insertion, so it must stay first in the condition; behind the
            // logging test it would be skipped whenever logging is off.
            if (!blocks.emplace(p.BlockType, p.Identifier).second && adsSettings.IsLoggerEnabled)
                engine::Log::Warningf("[IAds] settings: block \"{}\" appears twice in group \"{}\"; the first is kept",
                                      p.BlockType, contracts::ToString(c.PlacementType));
        }
        // A repeated group is dropped whole, not merged: "default" with _bannerID followed by
        // "default" with _videoID leaves only _bannerID.
        if (!map.emplace(c.PlacementType, std::move(blocks)).second && adsSettings.IsLoggerEnabled)
            engine::Log::Warningf("[IAds] settings: group \"{}\" appears twice; the first is kept",
                                  contracts::ToString(c.PlacementType));
    }
    return map;
}

}  // namespace ads
