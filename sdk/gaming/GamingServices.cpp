#include "sdk/gaming/GamingServices.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <climits>

namespace sdk::gaming {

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
    if (auto it = record->find("fail"); it != record->end()) {
        if (it->is_boolean())
            s.fail = it->get<bool>();
        else
            engine::Log::Errorf("[GamingServices] \"{}\": \"fail\" is not true or false; not failing", name);
    }
    if (auto it = record->find("message"); it != record->end()) {
        if (it->is_string())
            s.message = it->get<std::string>();
        else
            engine::Log::Errorf("[GamingServices] \"{}\": \"message\" is not a string; using the default", name);
    }
    if (auto it = record->find("delayFrames"); it != record->end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= INT_MAX)
            s.delayFrames = static_cast<int>(it->get<int64_t>());
        else
            engine::Log::Errorf("[GamingServices] \"{}\": \"delayFrames\" is not a count of frames; using 0", name);
    }
    return s;
}

engine::Task<void> GamingServices::Initialize(const InitializationOptions& options) {
    if (_state == ServicesState::Initializing || _state == ServicesState::Initialized) return _task;
    _environment = options.environmentName();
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
    if (_framesLeft > 0) {
        --_framesLeft;
        return;
    }
    _posted = true;
    _engine.dispatcher().Post([this] { Finish(); });
}

void GamingServices::Finish() {
    if (!_pending) return;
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
