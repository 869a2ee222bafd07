/*
 * Wraps one network rewarded advert and moves its background events onto the main thread. Each
 * network handler only queues a closure, and the closure tests the life token before it touches
 * the object. A show stores the caller's reward and info first; the reward event reads them back
 * later to report, count, grant and load again.
 */
#include "ads/alternative/YandexMobileAdsRewardedAd.h"

#include "ads/alternative/MainThreadQueue.h"
#include "engine/core/Log.h"

namespace ads {

YandexMobileAdsRewardedAd::YandexMobileAdsRewardedAd(engine::Engine& engine, std::string placementId,
                                                     std::shared_ptr<contracts::IAnalytics> analytics,
                                                     std::shared_ptr<IAdsLogger> adsLogger)
    : _engine(engine),
      _analytics(std::move(analytics)),
      _placementId(std::move(placementId)),
      _adsLogger(std::move(adsLogger)) {
    _rewardedAd = engine.Get<sdk::AlternativeAdNetwork>().CreateRewarded(_placementId);
    auto alive = _life.Watch();
    // Network thread: only hand the work over.
    _rewardedAd->FailedToLoad.Connect([this, alive](sdk::AltLoadFailure failure) {
        // The token is tested inside the queued closure, not here, because the object may be
        // destroyed between the network event and the next frame.
        MainThreadQueue::Enqueue([this, alive, message = failure.message] {
            if (!alive.expired()) _failMessage = message;
        });
    });
    _rewardedAd->Dismissed.Connect([this, alive] {
        MainThreadQueue::Enqueue([this, alive] {
            if (!alive.expired()) RequestRewardedVideo();
        });
    });
    _rewardedAd->Rewarded.Connect([this, alive](sdk::AltReward) {
        MainThreadQueue::Enqueue([this, alive] {
            if (!alive.expired()) OnRewarded();
        });
    });
}

void YandexMobileAdsRewardedAd::ShowReward(const std::string& rewardInfo, contracts::Callback reward,
                                           contracts::Callback onNotLoaded) {
    _rewardInfo = rewardInfo;
    _reward = std::move(reward);
    if (_rewardedAd->IsLoaded()) {
        _rewardedAd->Show();
        _analytics->Send("ad_rew_start", {{"reward", rewardInfo}, {"placement_id", _placementId}});
        return;
    }
    contracts::ParamMap parameters{{"reward", rewardInfo}, {"placement_id", _placementId}};
    // Holds the message of the latest failed load. A later successful load does not clear it, so
    // it is absent only until a first failure has been handled.
    if (_failMessage) parameters.Add("message", *_failMessage);
    _analytics->Send("ad_rew_fail", parameters);
    if (onNotLoaded) onNotLoaded();
}

void YandexMobileAdsRewardedAd::OnRewarded() {
    _analytics->Send("ad_rew_show", {{"reward", _rewardInfo}, {"placement_id", _placementId}});
    // A store that throws must not cost the user the reward: the error is logged and the grant
    // below still runs.
    try {
        _engine.prefs().SetInt(RewardedCounterKey, _engine.prefs().GetInt(RewardedCounterKey, 0) + 1);
    } catch (const std::exception& e) {
        if (_adsLogger)
            _adsLogger->Log(engine::LogLevel::Error,
                            fmt::format("\"{}\" could not be stored: {}", RewardedCounterKey, e.what()));
    }
    // Called through a copy, since the reward may itself call ShowReward, which replaces _reward
    // while it is running.
    if (auto grant = _reward) grant();
    RequestRewardedVideo();
}

}  // namespace ads
