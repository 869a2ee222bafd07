/*
 * Writes one JSON line per call to an EventLog. Init opens the way by setting a flag, and both
 * TrackEvent forms pass through Record, which checks that flag before it builds a line.
 */
#include "sdk/analytics/MyTracker.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace sdk {

MyTracker::MyTracker(engine::Engine& engine) : _engine(engine), _log(engine.dataDir(), LogFile) {}

void MyTracker::Init(const std::string& sdkKey) {
    if (_initialized) return;
    _initialized = true;
    JsonLine line(_engine.clock(), "init");
    _log.Append(line.Text("sdkKey", sdkKey).Finish());
}

void MyTracker::Record(const std::string& name, const TextParams* params) {
    if (!_initialized) throw std::logic_error("myTracker is not initialised");
    JsonLine line(_engine.clock(), "event");
    line.Text("name", name);
    // A null params leaves the field out altogether; the overload with params passes a non-null
    // pointer.
    if (params) AppendTextParams(line, "params", *params);
    _log.Append(line.Finish());
}

void MyTracker::TrackEvent(const std::string& name) { Record(name, nullptr); }
void MyTracker::TrackEvent(const std::string& name, const TextParams& params) { Record(name, &params); }

}  // namespace sdk
