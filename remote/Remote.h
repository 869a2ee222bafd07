#pragma once
// The device's remote configuration: the A/B placement group of this app version and an
// optional privacy-policy text, fetched fresh at every start. Main thread only.
#include "contracts/IRemote.h"
#include "remote/IRemoteLogger.h"
#include "remote/IRemoteSwitcher.h"
#include "remote/RemoteSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scheduler.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace remote {

class Remote : public contracts::IRemote {
public:
    // Loads "Halvane Remote Settings" (HalvaneRemoteException when missing), creates the
    // "RemoteSwitcher" object in the current scene and registers the defaults.
    explicit Remote(engine::Engine& engine);

    // Fetches with cache age zero, then activates; the task completes when the fetch
    // has ended, OnFetch is raised once activation has ended, whatever the outcome.
    engine::Task<void> Initialize() override;
    contracts::PlacementType GetPlacementType() override;
    std::string GetPrivacyText() override;
    engine::SubscriptionId SubscribeOnFetch(std::function<void()> cb) override { return OnFetch.Subscribe(std::move(cb)); }
    void UnsubscribeOnFetch(engine::SubscriptionId id) override { OnFetch.Unsubscribe(id); }
    bool ShouldEnableFeatureTest() override;
    bool ShouldEnableFeatureTest2() override;

    const std::string& placementVariable() const { return _placementVariable; }

    // "AB_<project>_v<version with every '.' as '_'>".
    static std::string PlacementKey(std::string_view project, std::string_view appVersion);
    // Member name in any case, or its number; anything else is default.
    static contracts::PlacementType ToPlacementType(std::string_view text);

private:
    bool TestMode() const;
    engine::Task<void> FetchAndActivate();

    engine::Engine& _engine;
    std::string _privacy;
    std::string _placementVariable;
    engine::Event<> OnFetch;
    RemoteSettings _remoteSettings;
    std::unique_ptr<IRemoteLogger> _remoteLogger;
    engine::Ref<engine::Component> _switcherComponent;
    IRemoteSwitcher* _remoteSwitcher = nullptr;  // valid while _switcherComponent is
    engine::LifeToken _alive;
};

}  // namespace remote
