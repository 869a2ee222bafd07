/*
 * Runs the alternative network's interstitial through load, show and dismissal, with one ad object
 * for every cycle. Network events go through MainThreadQueue before they touch any state. The
 * first load result, good or bad, fires the loaded callback; a show has to pass Admit first, and a
 * dismissal starts the next load and then runs the end callback.
 */
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"

#include "ads/alternative/MainThreadQueue.h"
#include "engine/core/Log.h"

namespace ads {

YandexMobileAdsInterstitialAd::YandexMobileAdsInterstitialAd(engine::Engine& engine,
                                                             std::shared_ptr<contracts::IAnalytics> analytics,
                                                             std::string placementId,
                                                             contracts::Callback onInterstitialLoaded,
                                                             std::shared_ptr<IAdsLogger> adsLogger)
    : InterstitialGate(false),
      _engine(engine),
      _onInterstitialLoaded(std::move(onInterstitialLoaded)),
      _analytics(std::move(analytics)),
      _currentId(std::move(placementId)),
      _adsLogger(std::move(adsLogger)) {
    _interstitialAd = engine.Get<sdk::AlternativeAdNetwork>().CreateInterstitial(_currentId);
    auto alive = _life.Watch();
    // Network thread: only hand the work over.
    _interstitialAd->Loaded.Connect([this, alive] {
        MainThreadQueue::Enqueue([this, alive] {
            if (!alive.expired()) LoadFinished();
        });
    });
    _interstitialAd->FailedToLoad.Connect([this, alive](sdk::AltLoadFailure failure) {
        MainThreadQueue::Enqueue([this, alive, message = failure.message] {
            if (alive.expired()) return;
            // A later failure overwrites it; Show adds it to the ad_int_fail event.
            _failMessage = message;
            LoadFinished();
        });
    });
    _interstitialAd->Dismissed.Connect([this, alive] {
        MainThreadQueue::Enqueue([this, alive] {
            if (!alive.expired()) OnDismissed();
        });
    });
}

// Loads whatever the on/off switch says, so start-up can complete with adverts off; the splash
// flag makes no difference here.
void YandexMobileAdsInterstitialAd::RequestInterstitial(bool) { _interstitialAd->Load(sdk::AdRequest{}); }

void YandexMobileAdsInterstitialAd::LoadFinished() {
    // Later results stop here, so the callback runs at most once.
    if (_isInitialized) return;
    _isInitialized = true;
    if (auto done = std::exchange(_onInterstitialLoaded, {})) done();
}

void YandexMobileAdsInterstitialAd::ShowInterstitial(const std::string& targetScreen, contracts::Callback onEnd,
                                                     contracts::Callback onFail, bool skipRestrictions) {
    // onEnd is moved away but onFail is not, because Show still needs it when nothing is loaded.
    if (!Admit(std::move(onEnd), onFail, skipRestrictions)) return;
    Show(targetScreen, onFail);
}

void YandexMobileAdsInterstitialAd::Show(const std::string& targetScreen, const contracts::Callback& onFail) {
    // Kept because the dismissal is handled later, without arguments, and OnDismissed reports this
    // screen.
    _targetScreen = targetScreen;
    _analytics->Send("ad_int_trig", {{"to_screen", targetScreen}, {"placement_id", _currentId}});
    if (_interstitialAd->IsLoaded()) {
        if (auto launched = _interstitialLaunched) launched();
        _interstitialAd->Show();
        _analytics->Send("ad_int_start", {{"to_screen", targetScreen}, {"placement_id", _currentId}});
        // Show has already been called, so a failed store is logged and must not reach the caller
        // as an error.
        try {
            _engine.prefs().SetInt(InterstitialCounterKey, _engine.prefs().GetInt(InterstitialCounterKey, 0) + 1);
        } catch (const std::exception& e) {
            if (_adsLogger)
                _adsLogger->Log(engine::LogLevel::Error,
                                fmt::format("\"{}\" could not be stored: {}", InterstitialCounterKey, e.what()));
        }
        return;
    }
    contracts::ParamMap parameters{{"to_screen", targetScreen}, {"placement_id", _currentId}};
    if (_failMessage) parameters.Add("message", *_failMessage);
    _analytics->Send("ad_int_fail", parameters);
    if (onFail) onFail();
}

void YandexMobileAdsInterstitialAd::OnDismissed() {
    // Reload first, so the next advert is already requested when the end callback runs.
    RequestInterstitial(false);
    _analytics->Send("ad_int_show", {{"to_screen", _targetScreen}, {"placement_id", _currentId}});
    if (auto onEnd = _onEndInterstitial) onEnd();
}

}  // namespace ads
