#pragma once
// The advertising service and its three advert blocks. Every operation is called on the
// main thread and every callback is delivered there.
#include "contracts/PlacementType.h"

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace contracts {

using Callback = std::function<void()>;  // may be empty ("absent")
// True when an interstitial may be shown now.
using InterstitialLaunchCondition = std::function<bool()>;

// The ad-unit ids in use.
struct Placements {
    std::string Banner;
    std::string Interstitial;
    std::string SplashInterstitial;
    std::string Rewarded;
    bool operator==(const Placements&) const = default;
};

class IBanner {
public:
    virtual ~IBanner() = default;
    virtual void RequestBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Height in screen pixels.
    virtual float GetBannerHeight() = 0;
    virtual bool IsLoaded() = 0;
    // onShow(true) when the banner is shown, onShow(false) when hidden.
    virtual engine::SubscriptionId AddBannerShowListener(std::function<void(bool)> onShow) = 0;
    virtual void RemoveBannerShowListener(engine::SubscriptionId listener) = 0;
    virtual void SetEnabled(bool value) = 0;
    // Raised when a banner has loaded.
    virtual engine::SubscriptionId SubscribeOnBannerLoad(Callback cb) = 0;
    virtual void UnsubscribeOnBannerLoad(engine::SubscriptionId id) = 0;
};

class IInterstitialBase {
public:
    virtual ~IInterstitialBase() = default;
    virtual bool InterstitialIsLoaded() = 0;
    // isSplash: load with the splash ad-unit id.
    virtual void RequestInterstitial(bool isSplash) = 0;
    // Exactly one of onEnd (closed, or declined by the launch condition) and onFail
    // (disabled or nothing to show) is called later.
    virtual void ShowInterstitial(const std::string& targetScreen, Callback onEnd, Callback onFail,
                                  bool skipRestrictions) = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual InterstitialLaunchCondition GetIsInterstitialCanLaunch() const = 0;
    virtual void SetIsInterstitialCanLaunch(InterstitialLaunchCondition condition) = 0;
    // Invoked when an interstitial actually starts.
    virtual Callback GetInterstitialLaunched() const = 0;
    virtual void SetInterstitialLaunched(Callback cb) = 0;
};

class IInterstitial : public IInterstitialBase {};

class IRewarded {
public:
    virtual ~IRewarded() = default;
    virtual void RequestRewardedVideo() = 0;
    virtual bool RewardIsLoaded() = 0;
    // reward runs once when the network reports the reward earned, never otherwise;
    // onNotLoaded (may be empty) runs when no video can be shown.
    virtual void ShowReward(const std::string& rewardInfo, Callback reward, Callback onNotLoaded) = 0;
};

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Asynchronous; onInitialize runs once, on the main thread, when the service is ready.
    virtual void Initialize(PlacementType placementType, Callback onInitialize, bool isSplash) = 0;
    // The current ids; absent before initialisation has finished.
    virtual std::optional<Placements> GetPlacements() = 0;
    virtual bool IsNonPersonalized() = 0;
    virtual void SetNonPersonalized(bool value) = 0;
    // Switches the banner and the interstitial off and stores that choice.
    virtual void DisableAds() = 0;
    virtual std::shared_ptr<IBanner> GetBanner() = 0;
    virtual void SetBanner(std::shared_ptr<IBanner> banner) = 0;
    virtual std::shared_ptr<IRewarded> GetRewarded() = 0;
    virtual void SetRewarded(std::shared_ptr<IRewarded> rewarded) = 0;
    // The interstitial that callers show.
    virtual std::shared_ptr<IInterstitialBase> GetCurrentInterstitial() = 0;
    virtual void SetCurrentInterstitial(std::shared_ptr<IInterstitialBase> interstitial) = 0;
    virtual bool GetAdsEnabled() = 0;
    virtual void SetAdsEnabled(bool value) = 0;
    // Switches the banner and the interstitial on, stores that choice and requests adverts.
    virtual void EnableAds(bool isSplash) = 0;
};

}  // namespace contracts
