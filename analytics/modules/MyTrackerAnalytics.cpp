/*
 * Passes analytics events to the SDK tracker, or only logs them when the device reports the
 * editor. That answer is read once, at construction, and steers Initialize and both Send
 * overloads. The tracker gets its key before OnInitialize is raised, so a subscriber that sends at
 * once finds it initialised.
 */
#include "analytics/modules/MyTrackerAnalytics.h"

#include "analytics/modules/ValueForms.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace analytics {

MyTrackerAnalytics::MyTrackerAnalytics(engine::Engine& engine, std::string key, IAnalyticsLogger* logger)
    : _key(std::move(key)), _isEditor(engine.device().isEditor()), _tracker(engine), _logger(logger) {}

void MyTrackerAnalytics::Initialize() {
    if (_isEditor) {
        RaiseOnInitialize();
        return;
    }
    _tracker.Init(_key);
    RaiseOnInitialize();
    if (_logger) _logger->LogWithoutFormat("MyTracker Initialized");
}

void MyTrackerAnalytics::Send(const std::string& s, const contracts::ParamMap& parameters) {
    // Converted ahead of the editor check, so the stub path runs the conversion too.
    auto text = ToTextParams(parameters);
    if (_isEditor) {
        engine::Log::Info("MyTracker Stub");
        return;
    }
    _tracker.TrackEvent(s, text);
}

void MyTrackerAnalytics::Send(const std::string& s) {
    if (_isEditor) {
        engine::Log::Info("MyTracker Stub");
        return;
    }
    _tracker.TrackEvent(s);
}

}  // namespace analytics
