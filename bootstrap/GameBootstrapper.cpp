#include "bootstrap/GameBootstrapper.h"

#include "sdk/gaming/GamingServices.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void GameBootstrapper::Construct(std::shared_ptr<contracts::IRemote> remote,
                                 std::shared_ptr<contracts::IAdsService> ads,
                                 std::shared_ptr<contracts::IAnalytics> analytics,
                                 std::shared_ptr<contracts::ICmpManager> cmpManager) {
    _remote = std::move(remote);
    _ads = std::move(ads);
    _analytics = std::move(analytics);
    _cmpManager = std::move(cmpManager);
}

void GameBootstrapper::Start() { _chain = RunChain(); }

std::string GameBootstrapper::VersionEventName(std::string_view version) {
    std::string name = "v";
    for (char c : version) name += c == '.' ? '_' : c;
    return name;
}

// Every completion below may arrive after the splash scene is gone: the steps hold a
// weak handle and stop quietly then.
engine::Task<void> GameBootstrapper::RunChain() {
    engine::Ref<GameBootstrapper> self(this);
    sdk::gaming::InitializationOptions options;
    options.SetEnvironmentName(environment);
    engine::Log::Infof("[Bootstrap] gaming services: initialising (\"{}\")", environment);
    auto init = GetEngine().Get<sdk::gaming::GamingServices>().Initialize(options);
    bool ok = true;
    try {
        co_await init;
    } catch (...) {
        ok = false;  // the chain goes on without the gaming services
    }
    if (!self) co_return;
    if (ok) engine::Log::Info("[Bootstrap] gaming services: ready");
    RunStep("consent", &GameBootstrapper::InitializeCmp);
}

void GameBootstrapper::Next(const char* step, void (GameBootstrapper::*run)()) {
    // Posted, not called: the step then runs after the SDK that reported completion has
    // returned, so its failures are its own and cannot stop that SDK's callback.
    engine::Ref<GameBootstrapper> self(this);
    GetEngine().dispatcher().Post([self, step, run] {
        if (auto* b = self.get()) b->RunStep(step, run);
    });
}

void GameBootstrapper::RunStep(const char* step, void (GameBootstrapper::*run)()) {
    try {
        (this->*run)();
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Bootstrap] {} failed: {}; going on", step, e.what());
    }
}

void GameBootstrapper::InitializeCmp() {
    engine::Log::Info("[Bootstrap] consent: requesting");
    engine::Ref<GameBootstrapper> self(this);
    _cmpManager->Request([self] {
        if (auto* b = self.get()) b->Next("remote configuration", &GameBootstrapper::Launch);
    });
}

void GameBootstrapper::Launch() {
    engine::Log::Info("[Bootstrap] consent: ended; fetching remote configuration");
    GetEngine().device().SetTargetFrameRate(60);
    engine::Ref<GameBootstrapper> self(this);
    _remote->SubscribeOnFetch([self] {
        if (auto* b = self.get()) b->Next("analytics", &GameBootstrapper::OnRemoteInitialize);
    });
    auto fetch = _remote->Initialize();  // completion is followed through OnFetch
    (void)fetch;
}

void GameBootstrapper::OnRemoteInitialize() {
    engine::Log::Info("[Bootstrap] remote configuration: fetched; initialising analytics");
    engine::Ref<GameBootstrapper> self(this);
    _analytics->SubscribeOnInitialize([self] {
        auto* b = self.get();
        if (!b) return;
        // Sent from inside the callback: analytics reports its lifecycle events right after
        // it, and the start-up events must come first. Nothing escapes into analytics.
        engine::Log::Info("[Bootstrap] analytics: ready; sending start-up events");
        try {
            b->SendRemoteEvents();
        } catch (const std::exception& e) {
            engine::Log::Errorf("[Bootstrap] start-up events were not sent: {}", e.what());
        }
        b->Next("advertising", &GameBootstrapper::InitializeAds);
    });
    try {
        _analytics->Initialize();
    } catch (const std::exception& e) {
        // Adverts and the splash do not depend on analytics: the chain goes on without it.
        engine::Log::Errorf("[Bootstrap] analytics could not start: {}; going on without it", e.what());
        Next("advertising", &GameBootstrapper::InitializeAds);
    }
}

void GameBootstrapper::InitializeAds() {
    const auto placementType = _remote->GetPlacementType();
    engine::Log::Infof("[Bootstrap] advertising: initialising for group \"{}\"", contracts::ToString(placementType));
    engine::Ref<Splash> splash = _splash;
    _ads->Initialize(
        placementType,
        [splash] {
            if (auto* s = splash.get())
                s->Complete();
            else
                engine::Log::Warning("[Bootstrap] advertising ready, but no splash is there to be told");
        },
        false);
}

void GameBootstrapper::SendRemoteEvents() {
    _analytics->SetUserProperty("AB_remote_config", contracts::ToString(_remote->GetPlacementType()));
    _analytics->Send(VersionEventName(GetEngine().device().appVersion()), false);
    const auto group = _remote->GetPlacementType();
    contracts::ParamMap parameters;
    parameters.Add("group", contracts::EnumValue{"PlacementType", contracts::ToString(group),
                                                 static_cast<int64_t>(static_cast<int32_t>(group))});
    _analytics->Send("AB_remote_config", parameters, false);
}

}  // namespace game
