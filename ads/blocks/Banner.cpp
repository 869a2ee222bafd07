/*
 * Keeps at most one banner view and replaces it on each enabled request. The view's events come
 * back through handlers that set the height and the loaded flag and then tell the subscribers. A
 * load raises only the load event, while a failed load raises the show event with false.
 */
#include "ads/blocks/Banner.h"

#include "engine/core/Log.h"

namespace ads {

Banner::Banner(engine::Engine& engine, std::string bannerID, std::shared_ptr<contracts::IAnalytics> analytics)
    : _engine(engine),
      _network(engine.Get<sdk::PrimaryAdNetwork>()),
      _bannerID(std::move(bannerID)),
      _analytics(std::move(analytics)) {}

void Banner::RequestBanner() {
    if (!_isEnabled) return;
    engine::Log::Info("Creating banner view");
    if (_banner) {
        engine::Log::Info("Destroying banner ad.");
        _banner->Destroy();
        _banner.reset();
    }
    _banner = _network.CreateBanner(_bannerID, sdk::AdSize::Standard(), sdk::AdPosition::Bottom);
    _banner->Load(sdk::AdRequest{});
    // Handlers hold the view weakly: the view owns them.
    std::weak_ptr<sdk::BannerView> view = _banner;
    auto alive = _life.Watch();
    _banner->Loaded.Connect([this, alive, view] {
        // An event counts only if it comes from the current view. After a second request, a late
        // load event of the first view compares unequal and cannot overwrite the new view's state.
        if (!alive.expired() && view.lock() == _banner) OnLoaded();
    });
    _banner->LoadFailed.Connect([this, alive, view](sdk::AdError e) {
        if (!alive.expired() && view.lock() == _banner) OnLoadFailed(e);
    });
    // Has no view check, unlike the two handlers above, so an impression paid on a view already
    // replaced is still reported.
    _banner->Paid.Connect([this, alive](sdk::AdValue v) {
        if (!alive.expired()) OnPaid(v);
    });
}

void Banner::OnLoaded() {
    _heightInPixels = _banner->HeightInPixels();
    _isLoaded = true;
    _analytics->Send("ad_ban_start", {{"placement_id", _bannerID}});
    OnBannerLoad.Raise();
}

void Banner::OnLoadFailed(const sdk::AdError& error) {
    engine::Log::Error("banner ad failed to load with error : " + error.ToString());
    _heightInPixels = 0;
    _isLoaded = false;
    _onBannerShow.Raise(false);
}

void Banner::OnPaid(const sdk::AdValue& adValue) {
    if (adValue.valueMicros == 0) return;
    // Converts millionths to whole currency units: 2500000 / 1000000 gives a price of 2.5.
    const float price = static_cast<float>(adValue.valueMicros) / DefaultDenominator;
    _analytics->Send("ad_ban_paid", {{"placement_id", _bannerID}, {"price", price}});
}

void Banner::ShowBanner() {
    if (!_isEnabled) return;
    _onBannerShow.Raise(true);
    if (_banner) _banner->Show();
}

void Banner::HideBanner() {
    _onBannerShow.Raise(false);
    if (_banner) _banner->Hide();
}

}  // namespace ads
