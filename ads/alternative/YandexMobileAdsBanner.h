#pragma once
// The alternative network's banner block. One network banner, created here and reused for
// every load; its events arrive on the network's thread and are handled on the main thread
// in the next frame. Reports a fixed height of 100 pixels. Starts disabled.
#include "ads/LifeToken.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <memory>
#include <string>

namespace ads {

class YandexMobileAdsBanner : public contracts::IBanner {
public:
    YandexMobileAdsBanner(engine::Engine& engine, std::shared_ptr<contracts::IAnalytics> analytics,
                          std::string placementId);

    void RequestBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    float GetBannerHeight() override { return 100; }
    bool IsLoaded() override { return _isLoaded; }
    engine::SubscriptionId AddBannerShowListener(std::function<void(bool)> onShow) override {
        return _onShow.Subscribe(std::move(onShow));
    }
    void RemoveBannerShowListener(engine::SubscriptionId listener) override { _onShow.Unsubscribe(listener); }
    // Sets the state, then always hides: enabling keeps the banner hidden until ShowBanner.
    void SetEnabled(bool value) override;
    engine::SubscriptionId SubscribeOnBannerLoad(contracts::Callback cb) override {
        return OnBannerLoad.Subscribe(std::move(cb));
    }
    void UnsubscribeOnBannerLoad(engine::SubscriptionId id) override { OnBannerLoad.Unsubscribe(id); }

private:
    std::shared_ptr<sdk::AltBanner> _banner;
    bool _isLoaded = false;
    bool _isEnabled = false;
    engine::Event<bool> _onShow;
    engine::Event<> OnBannerLoad;
    LifeToken _life;
};

}  // namespace ads
