#pragma once
// Packaged settings records: JSON files "<name>.json" looked up by name in the
// resource folders (an override folder first, the packaged one last).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void LogIgnoredField(std::string_view logPrefix, std::string_view recordName, const char* key, const char* why);

// Reads record[key] into `out` if it is there and converts; a field of the wrong type keeps
// the default and says so in the log (prefixed with `logPrefix`).
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& out, std::string_view recordName,
               std::string_view logPrefix = "") {
    if (!record.is_object()) return;
    auto it = record.find(key);
    if (it == record.end()) return;
    try {
        out = it->template get<T>();
    } catch (const std::exception& e) {
        LogIgnoredField(logPrefix, recordName, key, e.what());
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
