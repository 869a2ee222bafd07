#pragma once
// Stand-in for the gaming-services core: initialised once per run with an environment
// name. Its behaviour comes from the settings record "Gaming Services Settings":
//   {"fail": bool, "message": string, "delayFrames": int}
// (absent: succeed; delayFrames: extra frames before the answer). Tests may also
// Put() a record into engine.resources() before calling Initialize.
#include "engine/core/Engine.h"
#include "engine/core/Task.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk::gaming {

class GamingServicesException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InitializationOptions {
public:
    InitializationOptions& SetEnvironmentName(std::string name) {
        _environment = std::move(name);
        return *this;
    }
    const std::string& environmentName() const { return _environment; }

private:
    std::string _environment = "production";
};

struct GamingServicesSettings {
    static constexpr const char* RecordName = "Gaming Services Settings";
    bool fail = false;
    std::string message = "initialisation refused by the settings";
    int delayFrames = 0;
};

enum class ServicesState { Uninitialized, Initializing, Initialized };

// An engine system: reach it with engine.Get<sdk::gaming::GamingServices>().
class GamingServices : public engine::EngineSystem {
public:
    explicit GamingServices(engine::Engine& engine);
    // Fails whatever is still pending, so no awaiting code is left suspended forever.
    ~GamingServices() override;

    // Starts initialisation (or joins the one under way; returns the finished one once
    // done). The task completes, or fails with GamingServicesException, on the main thread
    // at a dispatcher drain: the first frame after the call, plus delayFrames more.
    // After a failure the next call starts again.
    engine::Task<void> Initialize(const InitializationOptions& options);

    ServicesState state() const { return _state; }
    // The environment of the last initialisation started.
    const std::string& environment() const { return _environment; }

    // The settings as read from the record; a malformed field is logged and defaulted.
    static GamingServicesSettings ReadSettings(const engine::Resources& resources);

    void AfterUpdate() override;

private:
    void Finish();

    engine::Engine& _engine;
    ServicesState _state = ServicesState::Uninitialized;
    std::string _environment;
    std::optional<engine::TaskCompletionSource<void>> _pending;
    engine::Task<void> _task;
    GamingServicesSettings _settings;
    int _framesLeft = 0;
    bool _posted = false;
};

}  // namespace sdk::gaming
