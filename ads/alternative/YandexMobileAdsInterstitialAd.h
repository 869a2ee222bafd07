#pragma once
// The alternative network's interstitial block. One network interstitial, created here
// and reused for every load; it always loads, whatever the enabled state, and its first
// load result completes the service's start-up. Network events are handled on the main
// thread in the next frame. Counts started interstitials under "InterstitialCounter".
#include "ads/IAdsLogger.h"
#include "ads/LifeToken.h"
#include "ads/blocks/InterstitialGate.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace ads {

class YandexMobileAdsInterstitialAd : public InterstitialGate {
public:
    static constexpr const char* InterstitialCounterKey = "InterstitialCounter";

    YandexMobileAdsInterstitialAd(engine::Engine& engine, std::shared_ptr<contracts::IAnalytics> analytics,
                                  std::string placementId, contracts::Callback onInterstitialLoaded,
                                  std::shared_ptr<IAdsLogger> adsLogger = nullptr);

    bool InterstitialIsLoaded() override { return _interstitialAd->IsLoaded(); }
    // One id on this network: isSplash is ignored, and so is the enabled state.
    void RequestInterstitial(bool isSplash) override;
    void ShowInterstitial(const std::string& targetScreen, contracts::Callback onEnd, contracts::Callback onFail,
                          bool skipRestrictions) override;

private:
    void LoadFinished();
    void OnDismissed();
    void Show(const std::string& targetScreen, const contracts::Callback& onFail);

    engine::Engine& _engine;
    std::shared_ptr<sdk::AltFullScreenAd> _interstitialAd;
    contracts::Callback _onInterstitialLoaded;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::string _targetScreen;
    std::string _currentId;
    bool _isInitialized = false;
    std::optional<std::string> _failMessage;  // main thread only
    std::shared_ptr<IAdsLogger> _adsLogger;
    LifeToken _life;
};

}  // namespace ads
