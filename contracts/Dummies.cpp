/*
 * Answers service calls on the spot: callbacks and events run inside the call that asked for them,
 * and much of the rest only logs a warning. Whoever needs an event must therefore subscribe before
 * calling Initialize or RequestBanner, since an event with no subscriber is not raised.
 */
#include "contracts/Dummies.h"

#include "engine/core/Log.h"

namespace contracts {
namespace {
void WarnAds() { engine::Log::Warning("[IAds] You are using Dummy class now"); }
void WarnAnalytics() { engine::Log::Warning("[IAnalytics] You are using Dummy class now"); }
}  // namespace

void BannerDummy::RequestBanner() {
    WarnAds();
    if (!_onLoad.Empty()) _onLoad.Raise();
}
void BannerDummy::ShowBanner() { WarnAds(); }
void BannerDummy::HideBanner() { WarnAds(); }
engine::SubscriptionId BannerDummy::AddBannerShowListener(std::function<void(bool)>) {
    WarnAds();
    // The listener is not kept, so no subscription stands behind this id.
    return 0;
}
void BannerDummy::RemoveBannerShowListener(engine::SubscriptionId) { WarnAds(); }
void BannerDummy::SetEnabled(bool) { WarnAds(); }

void InterstitialDummy::RequestInterstitial(bool) { WarnAds(); }
void InterstitialDummy::SetEnabled(bool) { WarnAds(); }
void InterstitialDummy::ShowInterstitial(const std::string&, Callback onEnd, Callback, bool) {
    // The launch notice comes before the end notice, the order of an advert that opens and then
    // closes.
    if (_launched) _launched();
    if (onEnd) onEnd();
    WarnAds();
}

void RewardedDummy::RequestRewardedVideo() { WarnAds(); }
void RewardedDummy::ShowReward(const std::string&, Callback reward, Callback) {
    if (reward) reward();
    WarnAds();
}

void AdsDummy::Initialize(PlacementType, Callback onInitialize, bool) {
    // The blocks exist before onInitialize runs, so the callback can already fetch and use them; a
    // repeated call replaces all three.
    auto interstitial = std::make_shared<InterstitialDummy>();
    interstitial->SetIsInterstitialCanLaunch([] { return true; });
    _interstitial = interstitial;
    _banner = std::make_shared<BannerDummy>();
    _rewarded = std::make_shared<RewardedDummy>();
    if (onInitialize) onInitialize();
    WarnAds();
}
void AdsDummy::SetNonPersonalized(bool) { WarnAds(); }
void AdsDummy::DisableAds() { WarnAds(); }
void AdsDummy::EnableAds(bool) { WarnAds(); }

void AnalyticsDummy::Initialize() {
    if (!_onInit.Empty()) _onInit.Raise();
}
void AnalyticsDummy::Send(const std::string&, const ParamMap&, bool) { WarnAnalytics(); }
void AnalyticsDummy::Send(const std::string&, bool) { WarnAnalytics(); }

engine::Task<void> RemoteDummy::Initialize() {
    // Subscribers hear of the fetch before the caller holds the task.
    if (!_onFetch.Empty()) _onFetch.Raise();
    return engine::Task<void>::FromResult();
}

}  // namespace contracts
