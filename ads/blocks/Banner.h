#pragma once
// The primary network's banner block: one standard 320 x 50 banner at the bottom edge,
// reloaded on request, shown and hidden, with show/hide listeners (a load alone tells them
// nothing), its height in pixels for layouts, and loads and paid impressions reported to
// analytics. Starts disabled.
// Main thread only; the network raises its events there.
#include "ads/LifeToken.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <memory>
#include <string>

namespace ads {

class Banner : public contracts::IBanner {
public:
    static constexpr float DefaultDenominator = 1000000;

    Banner(engine::Engine& engine, std::string bannerID, std::shared_ptr<contracts::IAnalytics> analytics);

    // Enabled: destroys the current banner and loads a new one. Disabled: nothing.
    void RequestBanner() override;
    // Enabled: tells the listeners true, then shows the banner if there is one.
    void ShowBanner() override;
    // Always: tells the listeners false, then hides the banner if there is one.
    void HideBanner() override;
    // Pixel height of the loaded banner; 0 before a load and after a failed one.
    float GetBannerHeight() override { return _heightInPixels; }
    bool IsLoaded() override { return _isLoaded; }
    engine::SubscriptionId AddBannerShowListener(std::function<void(bool)> onShow) override {
        return _onBannerShow.Subscribe(std::move(onShow));
    }
    void RemoveBannerShowListener(engine::SubscriptionId listener) override { _onBannerShow.Unsubscribe(listener); }
    void SetEnabled(bool value) override { _isEnabled = value; }
    engine::SubscriptionId SubscribeOnBannerLoad(contracts::Callback cb) override {
        return OnBannerLoad.Subscribe(std::move(cb));
    }
    void UnsubscribeOnBannerLoad(engine::SubscriptionId id) override { OnBannerLoad.Unsubscribe(id); }

private:
    void OnLoaded();
    void OnLoadFailed(const sdk::AdError& error);
    void OnPaid(const sdk::AdValue& adValue);

    [[maybe_unused]] engine::Engine& _engine;
    sdk::PrimaryAdNetwork& _network;
    std::string _bannerID;
    std::shared_ptr<sdk::BannerView> _banner;
    engine::Event<bool> _onBannerShow;
    float _heightInPixels = 0;
    bool _isLoaded = false;
    bool _isEnabled = false;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    engine::Event<> OnBannerLoad;
    LifeToken _life;
};

}  // namespace ads
