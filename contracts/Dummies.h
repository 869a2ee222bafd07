/*
 * Implements the advertising, analytics and remote contracts with fixed answers and state held in
 * memory. AdsDummy hands out the banner, interstitial and rewarded blocks, which exist once its
 * Initialize has run or a setter has supplied them. Completion is told through events or callbacks
 * inside the requesting call, so code written to wait for a service follows the same path here
 * without the delay.
 */
#pragma once
// Stand-by services that answer every call at once, with no network. Each warns
// "You are using Dummy class now" whatever any logging switch says.
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "contracts/IRemote.h"

namespace contracts {

// Reports itself loaded even before a request; of its listeners only the load subscribers are
// kept.
class BannerDummy : public IBanner {
public:
    void RequestBanner() override;  // raises OnBannerLoad at once
    void ShowBanner() override;
    void HideBanner() override;
    // No height, since nothing is drawn.
    float GetBannerHeight() override { return 0; }
    bool IsLoaded() override { return true; }
    engine::SubscriptionId AddBannerShowListener(std::function<void(bool)> onShow) override;
    void RemoveBannerShowListener(engine::SubscriptionId listener) override;
    void SetEnabled(bool value) override;
    engine::SubscriptionId SubscribeOnBannerLoad(Callback cb) override { return _onLoad.Subscribe(std::move(cb)); }
    void UnsubscribeOnBannerLoad(engine::SubscriptionId id) override { _onLoad.Unsubscribe(id); }

private:
    engine::Event<> _onLoad;
};

// Always loaded; the launch condition and the launch callback are plain stored values that callers
// may read back and replace.
class InterstitialDummy : public IInterstitial {
public:
    bool InterstitialIsLoaded() override { return true; }
    void RequestInterstitial(bool isSplash) override;
    // Calls InterstitialLaunched, then onEnd; never consults the condition nor calls onFail.
    void ShowInterstitial(const std::string& targetScreen, Callback onEnd, Callback onFail,
                          bool skipRestrictions) override;
    void SetEnabled(bool value) override;
    InterstitialLaunchCondition GetIsInterstitialCanLaunch() const override { return _canLaunch; }
    void SetIsInterstitialCanLaunch(InterstitialLaunchCondition c) override { _canLaunch = std::move(c); }
    // Returned by value, so a caller can wrap the present callback and set the result back.
    Callback GetInterstitialLaunched() const override { return _launched; }
    void SetInterstitialLaunched(Callback cb) override { _launched = std::move(cb); }

private:
    InterstitialLaunchCondition _canLaunch;
    // May be empty; ShowInterstitial tests it before calling.
    Callback _launched;
};

// onNotLoaded is ignored, as a reward is always loaded.
class RewardedDummy : public IRewarded {
public:
    void RequestRewardedVideo() override;
    bool RewardIsLoaded() override { return true; }
    // Grants the reward at once.
    void ShowReward(const std::string& rewardInfo, Callback reward, Callback onNotLoaded) override;
};

// Before Initialize the three block getters return null unless a setter was used, so callers must
// test the result.
class AdsDummy : public IAdsService {
public:
    // Makes the three dummy blocks, then calls onInitialize before returning.
    void Initialize(PlacementType placementType, Callback onInitialize, bool isSplash) override;
    // A default-made value, not an empty optional: callers see placements as present.
    std::optional<Placements> GetPlacements() override { return Placements{}; }
    bool IsNonPersonalized() override { return false; }
    void SetNonPersonalized(bool value) override;
    void DisableAds() override;
    std::shared_ptr<IBanner> GetBanner() override { return _banner; }
    void SetBanner(std::shared_ptr<IBanner> b) override { _banner = std::move(b); }
    std::shared_ptr<IRewarded> GetRewarded() override { return _rewarded; }
    void SetRewarded(std::shared_ptr<IRewarded> r) override { _rewarded = std::move(r); }
    std::shared_ptr<IInterstitialBase> GetCurrentInterstitial() override { return _interstitial; }
    void SetCurrentInterstitial(std::shared_ptr<IInterstitialBase> i) override { _interstitial = std::move(i); }
    bool GetAdsEnabled() override { return _adsEnabled; }
    void SetAdsEnabled(bool value) override { _adsEnabled = value; }
    void EnableAds(bool isSplash) override;

private:
    std::shared_ptr<IBanner> _banner;
    std::shared_ptr<IRewarded> _rewarded;
    std::shared_ptr<IInterstitialBase> _interstitial;
    // Starts false and follows SetAdsEnabled alone; EnableAds and DisableAds do not touch it.
    bool _adsEnabled = false;
};

// Bound in the editor in place of the device analytics. Events are dropped with a warning, while
// OnInitialize is raised so that the start-up chain waiting on it goes on.
class AnalyticsDummy : public IAnalytics {
public:
    // Raises OnInitialize at once.
    void Initialize() override;
    void Send(const std::string& s, const ParamMap& parameters, bool withoutBaseParameters = false) override;
    void Send(const std::string& s, bool withoutBaseParameters = false) override;
    bool ShouldSendSessionStart() override { return false; }
    bool GetIsFirstLaunch() override { return _firstLaunch; }
    void SetIsFirstLaunch(bool value) override { _firstLaunch = value; }
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) override {
        return _onInit.Subscribe(std::move(cb));
    }
    void UnsubscribeOnInitialize(engine::SubscriptionId id) override { _onInit.Unsubscribe(id); }

private:
    // Held in memory only: false for each new object until set.
    bool _firstLaunch = false;
    engine::Event<> _onInit;
};

// Bound in the editor. Subscribe before Initialize: the fetch event is raised inside it, and is
// skipped when no one listens.
class RemoteDummy : public IRemote {
public:
    // Raises OnFetch at once and returns a completed task.
    engine::Task<void> Initialize() override;
    PlacementType GetPlacementType() override { return PlacementType::default_; }
    std::string GetPrivacyText() override { return {}; }
    engine::SubscriptionId SubscribeOnFetch(std::function<void()> cb) override { return _onFetch.Subscribe(std::move(cb)); }
    void UnsubscribeOnFetch(engine::SubscriptionId id) override { _onFetch.Unsubscribe(id); }
    // Both feature tests answer yes whether or not Initialize has run.
    bool ShouldEnableFeatureTest() override { return true; }
    bool ShouldEnableFeatureTest2() override { return true; }

private:
    engine::Event<> _onFetch;
};

}  // namespace contracts
