#pragma once
// The primary network's interstitial block: keeps at most one loaded advert, decides at
// show time whether it may be shown (enabled flag, launch condition), hands control back
// through onEnd or onFail, reloads after a close or a show failure, reports the advert's
// life to analytics, and completes the service's start-up after its first load attempt.
// Main thread only; the network raises its events there.
#include "ads/IAdsLogger.h"
#include "ads/LifeToken.h"
#include "ads/blocks/InterstitialGate.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace ads {

class Interstitial : public InterstitialGate {
public:
    static constexpr float DefaultDenominator = 1000000;

    // onInterstitialLoaded runs once, after the first load attempt has finished (or at
    // once, when a load is asked for while the block is disabled). The library's lines go
    // out only when adsLogger is given and switched on.
    Interstitial(engine::Engine& engine, std::string interstitialSplashID, std::string interstitialID,
                 std::shared_ptr<contracts::IAnalytics> analytics, contracts::Callback onInterstitialLoaded,
                 std::shared_ptr<IAdsLogger> adsLogger = nullptr);

    // An advert is stored and the network says it can be shown.
    bool InterstitialIsLoaded() override;
    // Loads with the splash id when isSplash, else the regular id; nothing while disabled.
    void RequestInterstitial(bool isSplash) override;
    // Disabled: onFail. Declined by the launch condition (unless skipRestrictions): onEnd at
    // once. Otherwise "ad_int_trig", then either the advert is shown ("ad_int_start"; onEnd
    // when it closes, onFail if it cannot open) or "ad_int_fail" and onFail.
    void ShowInterstitial(const std::string& targetScreen, contracts::Callback onEnd, contracts::Callback onFail,
                          bool skipRestrictions) override;

private:
    void OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
    void LoadFinished();
    void OnPaid(const sdk::AdValue& adValue);
    void OnClosed();
    void OnShowFailed(const sdk::AdError& error);

    [[maybe_unused]] engine::Engine& _engine;
    sdk::PrimaryAdNetwork& _network;
    std::string _interstitialSplashID;
    std::string _interstitialID;
    std::string _currentId;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::shared_ptr<sdk::FullScreenAd> _interstitialAd;
    std::string _targetScreen;
    contracts::Callback _onInterstitialLoaded;
    bool _isInitialized = false;
    std::optional<sdk::AdError> _adError;
    contracts::Callback _onFailShown;  // onFail of the advert on screen, for a failure to open
    std::shared_ptr<IAdsLogger> _adsLogger;
    LifeToken _life;
};

}  // namespace ads
