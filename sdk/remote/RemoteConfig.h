#pragma once
// Stand-in for the remote-configuration SDK: in-app defaults, a fetch of the server's
// values over HTTP(S), activation, and reads by key. Activated values are kept in
// "remote-config.json" in the data folder, so they survive a restart.
//
// Settings record "Remote Config Settings" (every field optional):
//   {"url": "https://...",        the address answering a JSON object of key -> text;
//                                 empty: every fetch fails at once, without a request
//    "timeoutSeconds": 5,         the whole fetch
//    "throttleSeconds": 0,        a fetch within this long of the last one is refused
//    "dependencyStatus": 0}       what the dependency check answers (0 = available)
// Main thread only; every completion arrives at a later dispatcher drain.
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace sdk::remote {

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };
enum class ValueSource : int32_t { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// A failed fetch: no address, network or server failure, a malformed answer, throttling.
class FetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point fetchTime{};  // last successful fetch (epoch when none)
    std::chrono::system_clock::time_point throttledEndTime{};
};

struct ConfigValue {
    std::string StringValue;  // empty for a key nobody knows
    ValueSource Source = ValueSource::StaticValue;
    // The text as a whole decimal number; 0 when it is not one.
    int64_t LongValue() const;
};

struct RemoteConfigSettings {
    static constexpr const char* RecordName = "Remote Config Settings";
    std::string url;
    double timeoutSeconds = 5;
    double throttleSeconds = 0;
    int32_t dependencyStatus = 0;
};

// An engine system: reach it with engine.Get<sdk::remote::RemoteConfig>().
class RemoteConfig : public engine::EngineSystem {
public:
    static constexpr const char* CacheFileName = "remote-config.json";

    explicit RemoteConfig(engine::Engine& engine);
    // Fails whatever is still pending, so no awaiting code is left suspended for ever.
    ~RemoteConfig() override;

    // Registers in-app defaults (merged over earlier ones).
    engine::Task<void> SetDefaultsAsync(const std::map<std::string, std::string>& defaults);
    // Fetches the server's values unless a successful fetch is younger than maxCacheAgeSeconds.
    // Fails with FetchError; ConfigInfo tells throttled from other failures.
    engine::Task<void> FetchAsync(double maxCacheAgeSeconds);
    // Makes the last fetched values current; true when they were not current already.
    engine::Task<bool> ActivateAsync();
    // The activated value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return _info; }
    // The dependency check of the SDK's core, answered from the settings.
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    // Settings as read from the record; a malformed field is logged and defaulted.
    static RemoteConfigSettings ReadSettings(const engine::Resources& resources);
    // A fetch's answer: a JSON object of key -> text, numbers and booleans taken in their
    // JSON text form and other values skipped with a warning; absent, saying why, otherwise.
    static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& body, std::string& why);

private:
    void Fail(const engine::TaskCompletionSource<void>& tcs, FetchFailureReason reason, const std::string& why);
    void LoadCache();
    void SaveCache() const;
    std::filesystem::path CachePath() const;

    engine::Engine& _engine;
    std::map<std::string, std::string> _defaults, _fetched, _active;
    bool _fetchedPending = false;  // fetched values not activated yet
    bool _fetching = false;
    std::optional<std::chrono::system_clock::time_point> _lastAttempt;
    ConfigInfo _info;
    engine::LifeToken _alive;
    std::vector<engine::TaskCompletionSource<void>> _open;  // fetches under way
};

}  // namespace sdk::remote
