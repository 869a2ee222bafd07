#pragma once
// The primary network's rewarded-video block: keeps at most one loaded video, shows it on
// request, grants the caller's reward only when the network reports it earned, reloads
// after every close or show failure, and reports the video's life to analytics.
// Main thread only; the network raises its events there.
#include "ads/LifeToken.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace ads {

class Rewarded : public contracts::IRewarded {
public:
    static constexpr float DefaultDenominator = 1000000;

    Rewarded(engine::Engine& engine, std::string videoID, std::shared_ptr<contracts::IAnalytics> analytics);

    // Discards the stored video and loads a new one. A failed load is not retried.
    void RequestRewardedVideo() override;
    bool RewardIsLoaded() override;
    // Shows the stored video ("ad_rew_start"); reward runs when it is earned. With no video:
    // "ad_rew_fail" and onNotLoaded (also later, when the video cannot open full screen).
    void ShowReward(const std::string& rewardInfo, contracts::Callback reward,
                    contracts::Callback onNotLoaded) override;

private:
    void OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
    void OnPaid(const sdk::AdValue& adValue);
    void RecordShowError(const sdk::AdError& error);

    [[maybe_unused]] engine::Engine& _engine;
    sdk::PrimaryAdNetwork& _network;
    std::shared_ptr<sdk::FullScreenAd> _rewardBasedVideo;
    std::string _videoID;
    contracts::Callback _reward;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::string _rewardInfo;
    std::optional<sdk::AdError> _adError;
    contracts::Callback _onNotLoadedShown;  // onNotLoaded of the video on screen
    LifeToken _life;
};

}  // namespace ads
