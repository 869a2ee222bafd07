#pragma once
// Stand-in for the myTracker SDK: initialised with an SDK key, then tracks events with
// text parameters or none. Recorded to "analytics-mytracker.jsonl" in the data
// directory: {"kind": "init", "sdkKey"}, {"kind": "event", "name"[, "params"]}.
// Tracking before Init throws std::logic_error. Main thread only.
#include "sdk/analytics/EventLog.h"

#include <string>

namespace engine {
class Engine;
}

namespace sdk {

class MyTracker {
public:
    static constexpr const char* LogFile = "analytics-mytracker.jsonl";

    explicit MyTracker(engine::Engine& engine);

    // Initialises the tracker; a second call is ignored.
    void Init(const std::string& sdkKey);
    bool IsInitialized() const { return _initialized; }
    void TrackEvent(const std::string& name);
    void TrackEvent(const std::string& name, const TextParams& params);

    const std::filesystem::path& LogPath() const { return _log.path(); }

private:
    void Record(const std::string& name, const TextParams* params);

    engine::Engine& _engine;
    EventLog _log;
    bool _initialized = false;
};

}  // namespace sdk
