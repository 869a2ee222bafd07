/*
 * Keeps one stored video and passes it through load, show and reload. ShowReward saves the
 * caller's reward and info in members, because the earned and paid events arrive later and read
 * them from there. A close or a failure to open requests the next video, while a failed load
 * leaves the block empty until someone requests again.
 */
#include "ads/blocks/Rewarded.h"

#include "engine/core/Log.h"

namespace ads {

Rewarded::Rewarded(engine::Engine& engine, std::string videoID, std::shared_ptr<contracts::IAnalytics> analytics)
    : _engine(engine),
      _network(engine.Get<sdk::PrimaryAdNetwork>()),
      _videoID(std::move(videoID)),
      _analytics(std::move(analytics)) {}

void Rewarded::RequestRewardedVideo() {
    if (_rewardBasedVideo) {
        _rewardBasedVideo->Destroy();
        _rewardBasedVideo.reset();
    }
    _network.LoadRewarded(
        _videoID, sdk::AdRequest{},
        [this, alive = _life.Watch()](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            if (!alive.expired()) OnLoaded(std::move(ad), std::move(error));
        });
}

void Rewarded::OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
    if (!ad || error) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " +
                           (error ? error->ToString() : std::string("no advert")));
        return;
    }
    engine::Log::Info("Rewarded ad loaded with response : " + ad->ResponseText());
    _rewardBasedVideo = ad;
    auto alive = _life.Watch();
    ad->Paid.Connect([this, alive](sdk::AdValue v) {
        if (!alive.expired()) OnPaid(v);
    });
    // Recorded before the reload of the same failure, so later fail events carry it.
    ad->ShowFailed.Connect([this, alive](sdk::AdError e) {
        if (!alive.expired()) RecordShowError(e);
    });
    ad->Closed.Connect([this, alive] {
        if (alive.expired()) return;
        // The video did open, so its onNotLoaded is no longer due.
        _onNotLoadedShown = nullptr;
        RequestRewardedVideo();
    });
    // Second handler of the same event. The slot is emptied before the call, so a ShowReward made
    // from inside onNotLoaded can store its own callback without losing it.
    ad->ShowFailed.Connect([this, alive](sdk::AdError) {
        if (alive.expired()) return;
        RequestRewardedVideo();
        if (auto onNotLoaded = std::exchange(_onNotLoadedShown, {})) onNotLoaded();
    });
}

bool Rewarded::RewardIsLoaded() { return _rewardBasedVideo && _rewardBasedVideo->IsReady(); }

void Rewarded::ShowReward(const std::string& rewardInfo, contracts::Callback reward, contracts::Callback onNotLoaded) {
    _reward = std::move(reward);
    _rewardInfo = rewardInfo;
    if (_rewardBasedVideo && _rewardBasedVideo->IsReady()) {
        // Set before Show, so that a failure raised during the call already finds it.
        _onNotLoadedShown = onNotLoaded;
        _rewardBasedVideo->Show([this, alive = _life.Watch()] {
            if (alive.expired()) return;
            // Reads the member when the reward is earned, then calls a copy, since the reward may
            // call ShowReward and replace _reward while it is running.
            if (auto grant = _reward) grant();
        });
        _analytics->Send("ad_rew_start", {{"reward", rewardInfo}, {"placement_id", _videoID}});
        return;
    }
    contracts::ParamMap parameters{{"reward", rewardInfo}, {"placement_id", _videoID}};
    // Holds the last failure to open, not a failed load, which is only logged. After a failed load
    // the event therefore has no code, or that of an earlier show.
    if (_adError) {
        parameters.Add("code", static_cast<int32_t>(_adError->code));
        parameters.Add("message", _adError->message);
    }
    _analytics->Send("ad_rew_fail", parameters);
    if (onNotLoaded) onNotLoaded();
}

void Rewarded::OnPaid(const sdk::AdValue& adValue) {
    if (adValue.valueMicros == 0) return;
    // Converts millionths to whole currency units: 250000 gives 0.25. "ad_rew_show" is also sent
    // from here, so a video paid at zero reports neither event.
    const float price = static_cast<float>(adValue.valueMicros) / DefaultDenominator;
    _analytics->Send("ad_rew_paid", {{"placement_id", _videoID}, {"reward", _rewardInfo}, {"price", price}});
    _analytics->Send("ad_rew_show", {{"reward", _rewardInfo}, {"placement_id", _videoID}});
}

void Rewarded::RecordShowError(const sdk::AdError& error) {
    _adError = error;
    engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
}

}  // namespace ads
