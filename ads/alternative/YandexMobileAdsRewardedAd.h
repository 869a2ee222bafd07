#pragma once
// The alternative network's rewarded block. One network rewarded advert, created here and
// reused for every load. Network events are handled on the main thread in the next frame;
// a granted reward sends "ad_rew_show", counts under "RewardedCounter", runs the caller's
// reward and loads again (and the dismissal loads once more).
#include "ads/IAdsLogger.h"
#include "ads/LifeToken.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace ads {

class YandexMobileAdsRewardedAd : public contracts::IRewarded {
public:
    static constexpr const char* RewardedCounterKey = "RewardedCounter";

    YandexMobileAdsRewardedAd(engine::Engine& engine, std::string placementId,
                              std::shared_ptr<contracts::IAnalytics> analytics,
                              std::shared_ptr<IAdsLogger> adsLogger = nullptr);

    void RequestRewardedVideo() override { _rewardedAd->Load(sdk::AdRequest{}); }
    bool RewardIsLoaded() override { return _rewardedAd->IsLoaded(); }
    void ShowReward(const std::string& rewardInfo, contracts::Callback reward,
                    contracts::Callback onNotLoaded) override;

private:
    void OnRewarded();

    engine::Engine& _engine;
    std::shared_ptr<sdk::AltFullScreenAd> _rewardedAd;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::string _placementId;
    std::string _rewardInfo;
    contracts::Callback _reward;
    std::optional<std::string> _failMessage;  // main thread only
    std::shared_ptr<IAdsLogger> _adsLogger;
    LifeToken _life;
};

}  // namespace ads
