/*
 * Converts the settings record one field at a time, so a bad field does not stop the others from
 * being read.
 */
#include "remote/RemoteSettings.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace remote {
namespace {
template <class T>
void Field(const nlohmann::json& j, const char* name, T& out, bool (nlohmann::json::*isKind)() const noexcept,
           const char* kind) {
    auto it = j.find(name);
    if (it == j.end()) {
        engine::Log::Warningf("[IRemote] settings record \"{}\" has no {}; using the default",
                              RemoteSettings::ResourceName, name);
        return;
    }
    // The kind is tested first because get<T>() throws on a mismatch. With IsLoggerEnabled given
    // as the text "true", the warning says "should be a boolean, got string" and logging stays
    // off.
    if (!((*it).*isKind)()) {
        engine::Log::Warningf("[IRemote] settings record \"{}\": {} should be {}, got {}; using the default",
                              RemoteSettings::ResourceName, name, kind, it->type_name());
        return;
    }
    out = it->get<T>();
}
}  // namespace

void from_json(const nlohmann::json& j, RemoteSettings& s) {
    // Field() looks names up with find(), which suits objects, so other kinds are refused before
    // it runs.
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    Field(j, "ProjectNameForVariable", s.ProjectNameForVariable, &nlohmann::json::is_string, "text");
    Field(j, "PrivacyPolicyVariable", s.PrivacyPolicyVariable, &nlohmann::json::is_string, "text");
    Field(j, "IsLoggerEnabled", s.IsLoggerEnabled, &nlohmann::json::is_boolean, "a boolean");
}

}  // namespace remote
