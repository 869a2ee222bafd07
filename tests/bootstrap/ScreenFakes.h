/*
 * Stands in for the services that the game's screens talk to, so a test decides when an advert
 * ends or a gift is ready. Each request for a full-screen or rewarded advert is appended to that
 * block's `calls` with its callbacks, and nothing runs until the test invokes them. Consent and
 * entering a gift finish at once, inside the call. The quest helper works through stored flags
 * instead, so it has to run before the quest manager is created.
 */
#pragma once
// An advertising service whose blocks record what the screens ask of them and hold the
// callbacks until the test releases them.
#include "support/game/quest_world.h"

#include "contracts/IAdsService.h"
#include "entry_gift/IEntryGiftLogic.h"
#include "quests/TaskManager.h"
#include "quests/TaskType.h"

#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Counts show and hide requests and always reports a loaded banner of height 150. Listeners are
// accepted but never called, and each subscription gets the same id, 1.
class FakeBanner : public contracts::IBanner {
public:
    int shown = 0, hidden = 0;
    void RequestBanner() override {}
    void ShowBanner() override { ++shown; }
    void HideBanner() override { ++hidden; }
    float GetBannerHeight() override { return 150; }
    bool IsLoaded() override { return true; }
    engine::SubscriptionId AddBannerShowListener(std::function<void(bool)>) override { return 1; }
    void RemoveBannerShowListener(engine::SubscriptionId) override {}
    void SetEnabled(bool) override {}
    engine::SubscriptionId SubscribeOnBannerLoad(contracts::Callback) override { return 1; }
    void UnsubscribeOnBannerLoad(engine::SubscriptionId) override {}
};

class FakeInterstitial : public contracts::IInterstitialBase {
public:
    struct Call {
        std::string target;
        contracts::Callback onEnd, onFail;
        bool skipRestrictions;
    };
    // A further request may reallocate this list, so a reference to an entry holds only until the
    // next ShowInterstitial.
    std::vector<Call> calls;
    bool InterstitialIsLoaded() override { return true; }
    void RequestInterstitial(bool) override {}
    void ShowInterstitial(const std::string& target, contracts::Callback onEnd, contracts::Callback onFail,
                          bool skip) override {
        calls.push_back({target, std::move(onEnd), std::move(onFail), skip});
    }
    void SetEnabled(bool) override {}
    // The getters return empty values whatever was set before, because the setters drop their
    // argument.
    contracts::InterstitialLaunchCondition GetIsInterstitialCanLaunch() const override { return {}; }
    void SetIsInterstitialCanLaunch(contracts::InterstitialLaunchCondition) override {}
    contracts::Callback GetInterstitialLaunched() const override { return {}; }
    void SetInterstitialLaunched(contracts::Callback) override {}
};

class FakeRewarded : public contracts::IRewarded {
public:
    struct Call {
        std::string task;
        contracts::Callback reward, onNotLoaded;
    };
    std::vector<Call> calls;
    void RequestRewardedVideo() override {}
    bool RewardIsLoaded() override { return true; }
    void ShowReward(const std::string& task, contracts::Callback reward, contracts::Callback onNotLoaded) override {
        calls.push_back({task, std::move(reward), std::move(onNotLoaded)});
    }
    // Earns the latest advert's reward, as the network does when its countdown ends.
    void Earn() {
        // Only the newest request is served, and it stays in the list, so a second Earn runs the
        // same reward again. With no request, or an empty reward, nothing happens.
        if (!calls.empty() && calls.back().reward) calls.back().reward();
    }
};

class FakeAds : public RecordingAds {
public:
    FakeAds() : RecordingAds(std::make_shared<Journal>()) {}
    // The blocks are public and the getters read them on each call, so a test can replace one, or
    // set it to null, after the service has been bound.
    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    std::shared_ptr<FakeRewarded> rewarded = std::make_shared<FakeRewarded>();
    std::shared_ptr<contracts::IBanner> GetBanner() override { return banner; }
    std::shared_ptr<contracts::IRewarded> GetRewarded() override { return rewarded; }
    std::shared_ptr<contracts::IInterstitialBase> GetCurrentInterstitial() override { return interstitial; }
};

class FakeCmp : public contracts::ICmpManager {
public:
    bool formAvailable = false;
    void Request(std::function<void()> onEnd) override {
        if (onEnd) onEnd();
    }
    void ResetConsent() override {}
    bool IsFormAvailable() override { return formAvailable; }
};

// A gift whose preparation the test completes or fails.
class FakeGift : public entry_gift::IEntryGiftLogic {
public:
    // Every Prepare call returns a task of this one source, so they all share the outcome the test
    // sets.
    engine::TaskCompletionSource<void> prepared;
    int prepares = 0, enters = 0;
    engine::Task<void> Prepare() override {
        ++prepares;
        return prepared.GetTask();
    }
    void Enter(std::function<void()> onExit) override {
        ++enters;
        if (onExit) onExit();
    }
};

// Marks every quest before `type` in the fixed order as solved, so that a fresh quest
// manager makes `type` current.
inline void MakeCurrent(engine::IPrefs& prefs, game::TaskType type) {
    // For an order A, B, C and type C this marks A and B. The first type marks nothing, a type
    // outside the order marks them all, and flags already set are not cleared.
    for (auto t : game::kFixedTaskOrder) {
        if (t == type) return;
        prefs.SetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
    }
}

}  // namespace gametest
