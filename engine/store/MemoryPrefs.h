#pragma once
// The store held in memory only: the unit-test backend, and the read cache of SqlitePrefs.
#include "engine/store/Prefs.h"

#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

class MemoryPrefs : public IPrefs {
public:
    // A row that exists but cannot be read as any kind (unknown kind, or a value of the wrong type).
    struct Unreadable {
        std::string what;  // e.g. "unknown kind 'bool'", shown in the read warning
    };
    using Value = std::variant<int, float, std::string, Unreadable>;

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    std::optional<PrefKind> KindOf(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Puts a row exactly as given, without checks (loaders fill the cache with it).
    void Put(const std::string& key, Value value);

    // Throws StoreError for a float the store cannot keep faithfully (NaN).
    static void CheckStorable(const std::string& key, float value);

private:
    template <class T>
    const T* Find(const std::string& key, const char* requested);

    std::unordered_map<std::string, Value> _values;
};

}  // namespace engine
