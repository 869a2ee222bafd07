#pragma once
// The persistent key-value store: int, float and string values by key, a default on read.
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// Raised when the store cannot be opened or a write cannot be committed.
class StoreError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// What a row holds: one of the three kinds, or something that cannot be read as any of them.
enum class PrefKind { Int, Float, String, Unreadable };

// Main thread only. A read of a missing key, or of a key stored under another kind, returns def.
class IPrefs {
public:
    virtual ~IPrefs() = default;
    // The int stored under key, or def (with a warning when the key holds another kind).
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    // The float stored under key, or def (with a warning when the key holds another kind).
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    // The string stored under key, or def (with a warning when the key holds another kind).
    virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;
    // Stores value under key, replacing any kind; throws StoreError if it cannot be kept.
    virtual void SetInt(const std::string& key, int value) = 0;
    // Stores value under key, replacing any kind; throws StoreError if it cannot be kept (NaN included).
    virtual void SetFloat(const std::string& key, float value) = 0;
    // Stores value under key, replacing any kind; throws StoreError if it cannot be kept.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // True when a row exists under key, whatever its kind.
    virtual bool HasKey(const std::string& key) = 0;
    // The kind of the row under key, or nullopt when there is none (never warns).
    virtual std::optional<PrefKind> KindOf(const std::string& key) = 0;
    // Removes key; throws StoreError if the removal cannot be kept.
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every key; throws StoreError if the removal cannot be kept.
    virtual void DeleteAll() = 0;
    // Nothing to do: every write is already committed.
    virtual void Save() {}
};

}  // namespace engine
