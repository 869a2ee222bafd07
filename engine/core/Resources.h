#pragma once
// Packaged settings records: JSON files "<name>.json" looked up by name in the
// resource folders (an override folder first, the packaged one last).
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void LogIgnoredField(std::string_view logPrefix, std::string_view recordName, const char* key, const char* why);

// The values a numeric settings field accepts, both ends included.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

namespace detail {
// Empty when `value` is a number that T holds exactly and that lies in `range`; else why not.
template <class T>
std::string NumberProblem(const nlohmann::json& value, FieldRange range) {
    if (!value.is_number()) return std::string("expected a number, got ") + value.type_name();
    const double v = value.get<double>();
    if (!std::isfinite(v)) return "not a finite number";
    if constexpr (std::is_integral_v<T>) {
        // Integers are checked as integers, so large 64-bit values are not rounded first.
        if (value.is_number_float() && v != std::floor(v)) return fmt::format("{} is not a whole number", v);
        const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<uint64_t>())
                          : value.is_number_integer()  ? std::in_range<T>(value.get<int64_t>())
                                                       : v >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                                                             v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!fits) return fmt::format("{} is out of range", v);
    } else {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return fmt::format("{} is out of range", v);
    }
    if (v < range.min || v > range.max) return fmt::format("{} is outside {}..{}", v, range.min, range.max);
    return {};
}
}  // namespace detail

// Reads record[key] into `out` if it is there and converts; a field of the wrong type, or a
// number outside `range` or outside what T holds, keeps the default and says so in one log
// line (prefixed with `logPrefix`; none when `log` is false). Returns whether `out` was set
// from the record.
template <class T>
bool ReadField(const nlohmann::json& record, const char* key, T& out, std::string_view recordName,
               std::string_view logPrefix = "", FieldRange range = {}, bool log = true) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    if (it == record.end()) return false;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // The library's own conversion casts 1e300 to an int without a word.
        if (std::string why = detail::NumberProblem<T>(*it, range); !why.empty()) {
            if (log) LogIgnoredField(logPrefix, recordName, key, why.c_str());
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            out = it->is_number_float() ? static_cast<T>(it->template get<double>()) : it->template get<T>();
        } else {
            out = it->template get<T>();
        }
        return true;
    } else {
        try {
            out = it->template get<T>();
            return true;
        } catch (const std::exception& e) {
            if (log) LogIgnoredField(logPrefix, recordName, key, e.what());
            return false;
        }
    }
}

class Resources {
public:
    explicit Resources(std::vector<std::filesystem::path> dirs = {});

    // The record as JSON, or absent when no folder holds it or it does not parse
    // (a malformed record is logged). Names are plain file names: no folders.
    std::optional<nlohmann::json> LoadJson(const std::string& name) const;

    // The record converted to T (via from_json); absent, with a log line, when it does
    // not convert.
    template <class T>
    std::optional<T> Load(const std::string& name) const {
        auto j = LoadJson(name);
        if (!j) return std::nullopt;
        try {
            return j->get<T>();
        } catch (const std::exception& e) {
            LogBadRecord(name, e.what());
            return std::nullopt;
        }
    }

    // Registers an in-memory record that wins over the files (tests, generated data).
    void Put(const std::string& name, nlohmann::json record) { _memory[name] = std::move(record); }
    void Remove(const std::string& name) { _memory.erase(name); }
    const std::vector<std::filesystem::path>& dirs() const { return _dirs; }
    void AddDirFront(std::filesystem::path dir) { _dirs.insert(_dirs.begin(), std::move(dir)); }

private:
    static void LogBadRecord(const std::string& name, const char* why);
    std::vector<std::filesystem::path> _dirs;
    std::map<std::string, nlohmann::json> _memory;
};

}  // namespace engine
