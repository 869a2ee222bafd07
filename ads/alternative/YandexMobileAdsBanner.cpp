/*
 * Drives one network banner, passing its load events through MainThreadQueue so that state and
 * listeners are touched on the main thread, where a check of _life drops events that arrive too
 * late.
 */
#include "ads/alternative/YandexMobileAdsBanner.h"

#include "ads/alternative/MainThreadQueue.h"

namespace ads {

YandexMobileAdsBanner::YandexMobileAdsBanner(engine::Engine& engine, std::shared_ptr<contracts::IAnalytics> analytics,
                                             std::string placementId) {
    _banner = engine.Get<sdk::AlternativeAdNetwork>().CreateBanner(placementId, sdk::AdSize::Standard(),
                                                                   sdk::AdPosition::Bottom);
    auto alive = _life.Watch();
    // The load step keeps the analytics sink and the id itself.
    _banner->Loaded.Connect([this, alive, analytics, placementId] {
        MainThreadQueue::Enqueue([this, alive, analytics, placementId] {
            if (alive.expired()) return;
            _isLoaded = true;
            OnBannerLoad.Raise();
            analytics->Send("ad_ban_start", {{"placement_id", placementId}});
        });
    });
    // A failed reload also clears the loaded flag; load listeners are not told.
    _banner->FailedToLoad.Connect([this, alive](sdk::AltLoadFailure) {
        MainThreadQueue::Enqueue([this, alive] {
            if (!alive.expired()) _isLoaded = false;
        });
    });
}

void YandexMobileAdsBanner::RequestBanner() {
    if (_isEnabled) _banner->Load(sdk::AdRequest{});
}

void YandexMobileAdsBanner::ShowBanner() {
    if (!_isEnabled) return;
    _banner->Show();
    _onShow.Raise(true);
}

// Works while disabled too: SetEnabled(false) clears the flag before calling this, so a guard like
// the one in ShowBanner would leave the banner on screen.
void YandexMobileAdsBanner::HideBanner() {
    _banner->Hide();
    _onShow.Raise(false);
}

void YandexMobileAdsBanner::SetEnabled(bool value) {
    _isEnabled = value;
    HideBanner();
}

}  // namespace ads
