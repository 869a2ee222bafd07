#pragma once
// Parameters of an analytics event: an insertion-ordered map from name to a dynamically
// typed value. A null value is representable so the analytics service can refuse it.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace contracts {

// A value of some enumeration: its type, member name and number.
struct EnumValue {
    std::string type;
    std::string name;
    int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

using ParamValue = std::variant<Null, std::string, int32_t, int64_t, float, double, bool, EnumValue>;

// The culture-invariant text form: booleans "True"/"False", enumerations by member
// name, numbers in the shortest form that reads back ("3", "0.25"), null as "".
std::string TextForm(const ParamValue& v);
bool IsNull(const ParamValue& v);

class ParamMap {
public:
    using Entry = std::pair<std::string, ParamValue>;

    ParamMap() = default;
    ParamMap(std::initializer_list<Entry> entries) {
        for (auto& e : entries) Add(e.first, e.second);
    }

    // Appends; a key already present is an error (std::invalid_argument), as with a dictionary.
    void Add(const std::string& key, ParamValue value) {
        if (Contains(key)) throw std::invalid_argument("parameter \"" + key + "\" added twice");
        _entries.emplace_back(key, std::move(value));
    }
    // Appends unless present; returns whether it was added.
    bool TryAdd(const std::string& key, ParamValue value) {
        if (Contains(key)) return false;
        _entries.emplace_back(key, std::move(value));
        return true;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    const ParamValue* Find(const std::string& key) const {
        for (auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const std::vector<Entry>& entries() const { return _entries; }
    bool operator==(const ParamMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace contracts
