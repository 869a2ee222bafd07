#pragma once
// Lenient reading of the stand-ins' settings records: a field that is missing keeps its
// default, one of the wrong type keeps it too and says so in the log.
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace sdk {

template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& out, std::string_view recordName) {
    if (!record.is_object()) return;
    auto it = record.find(key);
    if (it == record.end()) return;
    try {
        out = it->template get<T>();
    } catch (const std::exception& e) {
        engine::Log::Warningf("settings \"{}\": field \"{}\" ignored ({}); keeping the default", recordName, key,
                              e.what());
    }
}

}  // namespace sdk
