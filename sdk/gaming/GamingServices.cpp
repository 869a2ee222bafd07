/*
 * Runs a simulated start-up as a small state machine. Initialize reads the settings and creates
 * the pending task, AfterUpdate counts down the frames and posts Finish to the dispatcher, and
 * Finish completes the task either way. _pending is filled only between Initialize and Finish.
 */
#include "sdk/gaming/GamingServices.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"


namespace sdk::gaming {

using engine::ReadField;

GamingServices::GamingServices(engine::Engine& engine) : _engine(engine) {}

GamingServices::~GamingServices() {
    if (_pending) _pending->SetError(GamingServicesException("gaming services shut down before initialisation ended"));
}

GamingServicesSettings GamingServices::ReadSettings(const engine::Resources& resources) {
    GamingServicesSettings s;
    auto record = resources.LoadJson(GamingServicesSettings::RecordName);
    if (!record) return s;
    const char* name = GamingServicesSettings::RecordName;
    if (!record->is_object()) {
        engine::Log::Errorf("[GamingServices] settings record \"{}\" is not an object; using the defaults", name);
        return s;
    }
    const std::string_view prefix = "[GamingServices] ";
    ReadField(*record, "fail", s.fail, name, prefix);
    ReadField(*record, "message", s.message, name, prefix);
    // Ten minutes of frames: longer only looks like a hang.
    ReadField(*record, "delayFrames", s.delayFrames, name, prefix, {0, 36000});
    return s;
}

engine::Task<void> GamingServices::Initialize(const InitializationOptions& options) {
    // A joining call gets the same task, and its options are ignored.
    if (_state == ServicesState::Initializing || _state == ServicesState::Initialized) return _task;
    _environment = options.environmentName();
    // Read anew for each attempt, so a record changed after a failure takes effect on the retry.
    _settings = ReadSettings(_engine.resources());
    _pending.emplace();
    _task = _pending->GetTask();
    _state = ServicesState::Initializing;
    _framesLeft = _settings.delayFrames;
    _posted = false;
    engine::Log::Infof("[GamingServices] initialising for environment \"{}\"", _environment);
    return _task;
}

void GamingServices::AfterUpdate() {
    if (_state != ServicesState::Initializing || _posted) return;
    // With delayFrames 2, two calls count down and the third posts.
    if (_framesLeft > 0) {
        --_framesLeft;
        return;
    }
    // Stops later frames from posting Finish again before the dispatcher has run it.
    _posted = true;
    _engine.dispatcher().Post([this] { Finish(); });
}

void GamingServices::Finish() {
    if (!_pending) return;
    // The source is moved out and the state set before completion, so code resumed by the task
    // sees the final state and may call Initialize again.
    auto source = std::move(*_pending);
    _pending.reset();
    if (_settings.fail) {
        _state = ServicesState::Uninitialized;
        engine::Log::Warningf("[GamingServices] initialisation failed: {}", _settings.message);
        source.SetError(GamingServicesException(_settings.message));
    } else {
        _state = ServicesState::Initialized;
        engine::Log::Infof("[GamingServices] initialised for environment \"{}\"", _environment);
        source.SetResult();
    }
}

}  // namespace sdk::gaming
