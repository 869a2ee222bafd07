/*
 * Brings the remote integers up and hands control on to the next system. Awake publishes the
 * instance and registers the defaults; LaunchInit checks the dependencies, starts a fetch and
 * calls the loader back without waiting for the fetch. A successful fetch is then activated, after
 * which the initialized flag is set and the listeners are told. Later callbacks hold a Ref to the
 * component and stop if it has gone.
 */
#include "remote/game/RemoteSettings.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "sdk/remote/RemoteConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {
namespace {
// Pads each part with zeros, so month 3 prints as 03 and the width stays the same for four-digit
// years.
std::string Utc(std::chrono::system_clock::time_point p) {
    auto d = engine::Clock::ToUtc(p);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", d.year, d.month, d.day, d.hour, d.minute, d.second);
}
}  // namespace

engine::Ref<RemoteSettings> RemoteSettings::instance;

bool RemoteSettings::IsInitialized() { return instance && instance->initialized; }

void RemoteSettings::AddInitListner(std::function<void()> action) {
    if (!instance) {
        engine::Log::Warning("RemoteSettings.AddInitListner: no live RemoteSettings");
        return;
    }
    // The event is made for the first listener, so it stays null when nobody has asked and is
    // tested before it is raised.
    if (!instance->OnInitialized) instance->OnInitialized = std::make_unique<engine::Event<>>();
    instance->OnInitialized->Subscribe(std::move(action));
}

// Finds the key by a linear search of the scene's list, then asks the configuration at each call,
// so a value activated later is seen without any caching here.
int64_t RemoteSettings::GetValue(FirebaseRemoteType type) {
    if (!instance) throw std::out_of_range("RemoteSettings.GetValue: no live RemoteSettings");
    for (auto& data : instance->RemoteDatas)
        if (data.GetType() == type)
            return instance->GetEngine().Get<sdk::remote::RemoteConfig>().GetValue(data.GetKey()).LongValue();
    throw std::out_of_range(fmt::format("RemoteSettings.GetValue: no entry of kind {}", static_cast<int32_t>(type)));
}

void RemoteSettings::Awake() {
    instance = engine::Ref<RemoteSettings>(this);
    if (initialized) return;
    std::map<std::string, std::string> defaults;
    // Entries that share a key collapse into one default, the text "1".
    for (auto& data : RemoteDatas) defaults[data.GetKey()] = std::to_string(defaultValue);
    auto registering = GetEngine().Get<sdk::remote::RemoteConfig>().SetDefaultsAsync(defaults);
    (void)registering;
}

void RemoteSettings::InitNext() {
    // The interface pointer alone cannot tell whether the loader still exists; the Ref can, so
    // both must hold before the call.
    if (_loaderFeedback && _loaderRef) _loaderFeedback->Init();
}

void RemoteSettings::LaunchInit() {
    // SetFeedback has to come before this. A feedback that is null or no component leaves
    // _loaderRef unset, and InitNext then does nothing.
    if (auto* c = dynamic_cast<engine::Component*>(_loaderFeedback)) _loaderRef = engine::Ref<engine::Component>(c);
    auto check = GetEngine().Get<sdk::remote::RemoteConfig>().CheckAndFixDependenciesAsync();
    engine::Ref<RemoteSettings> self(this);
    check.ContinueWith([self, check] {
        if (!self) return;
        const auto status = check.Result();
        if (status != sdk::remote::DependencyStatus::Available) {
            engine::Log::Errorf("Could not resolve all Firebase dependencies: {}", static_cast<int32_t>(status));
            // Failed dependencies skip the fetch but not the chain: the next system is still
            // started.
            self->InitNext();
            return;
        }
        auto fetching = self->FetchDataAsync();
        (void)fetching;
        // The fetch may still be running here, so the next system cannot count on IsInitialized()
        // being true.
        self->InitNext();
    });
}

engine::Task<void> RemoteSettings::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    auto fetch = GetEngine().Get<sdk::remote::RemoteConfig>().FetchAsync(0);
    engine::TaskCompletionSource<void> done;
    engine::Ref<RemoteSettings> self(this);
    fetch.ContinueWith([self, fetch, done] {
        if (self) self->FetchComplete(fetch);
        // Completed even when the component has been destroyed, so that a caller waiting on the
        // task is not left hanging.
        done.SetResult();
    });
    return done.GetTask();
}

void RemoteSettings::FetchComplete(const engine::Task<void>& fetch) {
    // The stand-in's fetch cannot be cancelled, so only the other two outcomes occur.
    engine::Log::Info(fetch.IsFaulted() ? "Fetch encountered an error." : "Fetch completed successfully!");
    auto& config = GetEngine().Get<sdk::remote::RemoteConfig>();
    const auto& info = config.Info();
    // Only Success leads to activation and to the listeners; the other outcomes are logged at most
    // and leave the initialized flag as it was.
    switch (info.lastFetchStatus) {
        case sdk::remote::LastFetchStatus::Success: {
            // Listeners are told once the values are active, so what they read is the new value.
            auto activation = config.ActivateAsync();
            // Copied for the continuation, which can run after this function has returned and its
            // local reference is gone.
            const auto fetchTime = info.fetchTime;
            engine::Ref<RemoteSettings> self(this);
            activation.ContinueWith([self, fetchTime] {
                if (!self) return;
                engine::Log::Infof("Remote data loaded and ready (last fetch time {}).", Utc(fetchTime));
                // Set before the listeners are raised, so one that asks IsInitialized() gets true.
                self->initialized = true;
                if (self->OnInitialized) self->OnInitialized->Raise();
            });
            break;
        }
        case sdk::remote::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::remote::FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + Utc(info.throttledEndTime));
            else if (info.lastFetchFailureReason == sdk::remote::FetchFailureReason::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case sdk::remote::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
    }
}

}  // namespace game
