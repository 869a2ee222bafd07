/*
 * Keeps preferences in a hash map from key to variant, where the alternative held is the kind of
 * the value. The getters share one lookup that yields a pointer or null, and turn null into the
 * caller's default. Setters replace the whole entry, so an int written over a string changes the
 * kind too.
 */
#include "engine/store/MemoryPrefs.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

// The cases follow the order of the alternatives in Value and must change with it. Find reports
// Unreadable rows itself, so they do not reach the "?".
const char* KindName(const MemoryPrefs::Value& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        case 2: return "string";
    }
    return "?";
}

}  // namespace

// A missing key gives null silently, another kind gives null with a warning. Nothing is converted:
// an int 3 read as a float yields the default. The pointer leads into the map, so callers copy the
// value before the entry can change.
template <class T>
const T* MemoryPrefs::Find(const std::string& key, const char* requested) {
    auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    if (const auto* bad = std::get_if<Unreadable>(&it->second))
        Log::Warningf("prefs: key '{}' has {}, read as {}; using the default", key, bad->what, requested);
    else
        Log::Warningf("prefs: key '{}' is stored as {}, read as {}; using the default", key,
                      KindName(it->second), requested);
    return nullptr;
}

int MemoryPrefs::GetInt(const std::string& key, int def) {
    const int* v = Find<int>(key, "int");
    return v ? *v : def;
}

float MemoryPrefs::GetFloat(const std::string& key, float def) {
    const float* v = Find<float>(key, "float");
    return v ? *v : def;
}

std::string MemoryPrefs::GetString(const std::string& key, const std::string& def) {
    const std::string* v = Find<std::string>(key, "string");
    return v ? *v : def;
}

void MemoryPrefs::SetInt(const std::string& key, int value) { _values.insert_or_assign(key, value); }

void MemoryPrefs::SetFloat(const std::string& key, float value) {
    // Checked first, so a refused NaN leaves the old value in place. Infinities pass.
    CheckStorable(key, value);
    _values.insert_or_assign(key, value);
}

void MemoryPrefs::SetString(const std::string& key, const std::string& value) {
    _values.insert_or_assign(key, value);
}

bool MemoryPrefs::HasKey(const std::string& key) { return _values.contains(key); }

std::optional<PrefKind> MemoryPrefs::KindOf(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // The variant's alternatives are in PrefKind's order.
    static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(PrefKind::Float), Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<static_cast<size_t>(PrefKind::Unreadable), Value>,
                                 Unreadable>);
    // For a string the index is 2, which is PrefKind::String.
    return static_cast<PrefKind>(it->second.index());
}

void MemoryPrefs::DeleteKey(const std::string& key) { _values.erase(key); }

void MemoryPrefs::DeleteAll() { _values.clear(); }

void MemoryPrefs::Put(const std::string& key, Value value) { _values.insert_or_assign(key, std::move(value)); }

void MemoryPrefs::CheckStorable(const std::string& key, float value) {
    // SQLite turns a NaN into NULL, so it would read back as an unreadable row after a restart;
    // both backends refuse it so that unit tests see what the device would.
    if (std::isnan(value)) {
        Log::Errorf("prefs: refusing to store NaN under key '{}'", key);
        throw StoreError("cannot store NaN under key '" + key + "'");
    }
}

}  // namespace engine
