/*
 * Finds a settings record by name, first in memory and then folder by folder, and returns the
 * first one that parses. Rejected names and malformed files are logged, while a record found
 * nowhere is reported only by the empty result.
 */
#include "engine/core/Resources.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::vector<std::filesystem::path> dirs) : _dirs(std::move(dirs)) {}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) const {
    // This comes before the name check, so in-memory records may use names that the file lookup
    // would refuse.
    if (auto it = _memory.find(name); it != _memory.end()) return it->second;
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
        Log::Errorf("resource name rejected: \"{}\"", name);
        return std::nullopt;
    }
    for (auto& dir : _dirs) {
        auto file = dir / (name + ".json");
        std::error_code ec;
        // With the error code overload, a path that cannot be examined counts as missing instead
        // of throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string why;
        auto parsed = ParseJsonGuarded(ss.str(), &why);
        if (parsed.is_discarded()) {
            Log::Errorf("settings record {} is {}; ignoring it", file.string(), why);
            // A malformed file does not hide a good one of the same name in a later folder.
            continue;
        }
        return parsed;
    }
    return std::nullopt;
}

void LogIgnoredField(std::string_view logPrefix, std::string_view recordName, const char* key, const char* why) {
    Log::Warningf("{}settings \"{}\": field \"{}\" ignored ({}); keeping the default", logPrefix, recordName, key, why);
}

void Resources::LogBadRecord(const std::string& name, const char* why) {
    Log::Errorf("settings record \"{}\" has the wrong shape: {}", name, why);
}

}  // namespace engine
