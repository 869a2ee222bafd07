/*
 * Runs a cycle of load, show and reload around one stored advert. A load result stores the advert
 * and connects its events; a show passes the shared gate and opens it; a close or a failure to
 * open requests the next advert before the caller is told. _currentId and _targetScreen carry the
 * context of a show to the analytics sent by later events.
 */
#include "ads/blocks/Interstitial.h"

#include "engine/core/Log.h"

namespace ads {

Interstitial::Interstitial(engine::Engine& engine, std::string interstitialSplashID, std::string interstitialID,
                           std::shared_ptr<contracts::IAnalytics> analytics, contracts::Callback onInterstitialLoaded,
                           std::shared_ptr<IAdsLogger> adsLogger)
    : InterstitialGate(true),
      _engine(engine),
      _network(engine.Get<sdk::PrimaryAdNetwork>()),
      _interstitialSplashID(std::move(interstitialSplashID)),
      _interstitialID(std::move(interstitialID)),
      _analytics(std::move(analytics)),
      _onInterstitialLoaded(std::move(onInterstitialLoaded)),
      _adsLogger(std::move(adsLogger)) {}

bool Interstitial::InterstitialIsLoaded() { return _interstitialAd && _interstitialAd->IsReady(); }

void Interstitial::RequestInterstitial(bool isSplash) {
    if (!_isEnabled) {
        // Start-up waits for a first finished load, so a disabled block must report one too, or
        // the service would be left waiting.
        LoadFinished();
        return;
    }
    _currentId = isSplash ? _interstitialSplashID : _interstitialID;
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    engine::Log::Info("Loading the interstitial ad.");
    _network.LoadInterstitial(
        _currentId, sdk::AdRequest{},
        [this, alive = _life.Watch()](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            if (!alive.expired()) OnLoaded(std::move(ad), std::move(error));
        });
}

void Interstitial::OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
    // An error outweighs an advert: if both arrive, the advert is not stored and none of its
    // events are connected.
    if (!ad || error) {
        engine::Log::Error("interstitial ad failed to load an ad with error : " +
                           (error ? error->ToString() : std::string("no advert")));
    } else {
        engine::Log::Info("Interstitial ad loaded with response : " + ad->ResponseText());
        _interstitialAd = ad;
        auto alive = _life.Watch();
        ad->Paid.Connect([this, alive](sdk::AdValue v) {
            if (!alive.expired()) OnPaid(v);
        });
        ad->Closed.Connect([this, alive] {
            if (!alive.expired()) OnClosed();
        });
        ad->ShowFailed.Connect([this, alive](sdk::AdError e) {
            if (!alive.expired()) OnShowFailed(e);
        });
    }
    // Reached after success and failure alike, so a first load that brings no advert still
    // completes the start-up.
    LoadFinished();
}

void Interstitial::LoadFinished() {
    if (_adsLogger && _adsLogger->IsLoggerEnabled()) engine::Log::Info("[IAnalytics] InterstitialAdOnOnAdLoaded");
    if (_isInitialized) return;
    // Set before the callback runs, and the callback is moved out of its member, so a request made
    // from inside it cannot run it a second time.
    _isInitialized = true;
    if (auto done = std::exchange(_onInterstitialLoaded, {})) done();
}

void Interstitial::OnPaid(const sdk::AdValue& adValue) {
    if (adValue.valueMicros == 0) return;
    // Converts millionths to whole currency units: 1500000 gives 1.5. Both events below depend on
    // a paid value, so an impression worth zero sends neither "ad_int_paid" nor "ad_int_show".
    const float price = static_cast<float>(adValue.valueMicros) / DefaultDenominator;
    _analytics->Send("ad_int_paid", {{"placement_id", _currentId}, {"to_screen", _targetScreen}, {"price", price}});
    _analytics->Send("ad_int_show", {{"to_screen", _targetScreen}, {"placement_id", _currentId}});
}

void Interstitial::OnClosed() {
    // The advert did open, so its failure callback is no longer due. The reload goes before onEnd,
    // so that the next advert is already requested when the caller's code runs.
    _onFailShown = nullptr;
    RequestInterstitial(false);
    if (auto onEnd = _onEndInterstitial) onEnd();
}

void Interstitial::OnShowFailed(const sdk::AdError& error) {
    // Kept for the "ad_int_fail" events of later shows and not cleared by a successful load. Load
    // errors are logged but not stored here.
    _adError = error;
    engine::Log::Error(error.ToString());
    RequestInterstitial(false);
    // The caller waits for onEnd or onFail; a close will not come for this advert.
    if (auto onFail = std::exchange(_onFailShown, {})) onFail();
}

void Interstitial::ShowInterstitial(const std::string& targetScreen, contracts::Callback onEnd,
                                    contracts::Callback onFail, bool skipRestrictions) {
    // When Admit returns false it has already dealt with the callbacks, so calling one here would
    // answer the caller twice. It keeps onEnd for OnClosed; onFail is still needed below.
    if (!Admit(std::move(onEnd), onFail, skipRestrictions)) return;
    _targetScreen = targetScreen;
    _analytics->Send("ad_int_trig", {{"to_screen", targetScreen}, {"placement_id", _currentId}});
    if (_interstitialAd && _interstitialAd->IsReady()) {
        // Runs before the advert opens, so a launch recorded by Limitations stands even if the
        // opening then fails.
        if (auto launched = _interstitialLaunched) launched();
        // Set before Show, so that a failure raised during the call already finds it.
        _onFailShown = onFail;
        _interstitialAd->Show();
        _analytics->Send("ad_int_start", {{"to_screen", targetScreen}, {"placement_id", _currentId}});
        return;
    }
    contracts::ParamMap parameters{{"to_screen", targetScreen}, {"placement_id", _currentId}};
    if (_adError) {
        parameters.Add("code", static_cast<int32_t>(_adError->code));
        parameters.Add("message", _adError->message);
    }
    _analytics->Send("ad_int_fail", parameters);
    if (onFail) onFail();
}

}  // namespace ads
