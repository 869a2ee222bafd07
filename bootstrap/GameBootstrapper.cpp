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
    InitializeCmp();
}

void GameBootstrapper::InitializeCmp() {
    engine::Log::Info("[Bootstrap] consent: requesting");
    engine::Ref<GameBootstrapper> self(this);
    _cmpManager->Request([self] {
        if (auto* b = self.get()) b->Launch();
    });
}

void GameBootstrapper::Launch() {
    engine::Log::Info("[Bootstrap] consent: ended; fetching remote configuration");
    GetEngine().device().SetTargetFrameRate(60);
    engine::Ref<GameBootstrapper> self(this);
    _remote->SubscribeOnFetch([self] {
        if (auto* b = self.get()) b->OnRemoteInitialize();
    });
    auto fetch = _remote->Initialize();  // completion is followed through OnFetch
    (void)fetch;
}

void GameBootstrapper::OnRemoteInitialize() {
    engine::Log::Info("[Bootstrap] remote configuration: fetched; initialising analytics");
    engine::Ref<GameBootstrapper> self(this);
    _analytics->SubscribeOnInitialize([self] {
        if (auto* b = self.get()) b->OnInitializeAnalytics();
    });
    _analytics->Initialize();
}

void GameBootstrapper::OnInitializeAnalytics() {
    engine::Log::Info("[Bootstrap] analytics: ready; sending start-up events");
    SendRemoteEvents();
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
