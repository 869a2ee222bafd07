#pragma once
// Stand-in for the Firebase analytics SDK: events with typed parameters (text, 64-bit
// integer or double), recorded to "analytics-firebase.jsonl" in the data directory as
// {"utc", "kind": "event", "name", "params": {name: value, ...}} in the order given.
// Main thread only.
#include "sdk/analytics/EventLog.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

namespace sdk {

class FirebaseSdk {
public:
    using Value = std::variant<std::string, int64_t, double>;
    struct Parameter {
        std::string name;
        Value value;
    };
    static constexpr const char* LogFile = "analytics-firebase.jsonl";

    explicit FirebaseSdk(engine::Engine& engine);

    // Logs event `name` with its parameters, typed as given.
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    const std::filesystem::path& LogPath() const { return _log.path(); }

private:
    engine::Engine& _engine;
    EventLog _log;
};

}  // namespace sdk
