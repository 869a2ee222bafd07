/*
 * Four fakes that can share one Journal, so lines from different services stand in the order the
 * calls happened. Analytics and remote announce completion through an event that the code under
 * test subscribes to, while the consent and ads fakes take a callback with each request. A test
 * sets `immediate` before the call, or later finishes it through RaiseInitialize, RaiseFetch,
 * onEnd or onInitialize. Contract methods outside these flows return fixed neutral values and
 * leave no line.
 */
#pragma once
#include "support/TempDir.h"
// Recording stand-ins for the service contracts, shared by the game tests. Each call is
// written to a journal so a test can check the order across services; completions are
// held until the test releases them, unless `immediate` is set.
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "contracts/IRemote.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

using Journal = std::vector<std::string>;

// One Send call with its arguments kept apart, for tests that need a single parameter or the flag,
// which the journal line leaves out.
struct SentEvent {
    std::string name;
    contracts::ParamMap parameters;
    bool withoutBaseParameters;
};

class RecordingAnalytics : public contracts::IAnalytics {
public:
    // Without an argument the fake gets a journal of its own; pass the shared one to compare order
    // with other services.
    explicit RecordingAnalytics(std::shared_ptr<Journal> journal = std::make_shared<Journal>()) : journal(journal) {}
    std::shared_ptr<Journal> journal;
    std::vector<SentEvent> sent;
    bool immediate = false;

    void Initialize() override {
        journal->push_back("analytics.Initialize");
        // Raised after the journal line, so anything the handlers record follows
        // "analytics.Initialize".
        if (immediate) _onInit.Raise();
    }
    void Send(const std::string& s, const contracts::ParamMap& p, bool without) override {
        std::string line = "analytics.Send " + s;
        // Adds " key=value" for each parameter in the map's own order, so an event "x" with keys a
        // and b reads "analytics.Send x a=... b=...".
        for (auto& [k, v] : p) line += " " + k + "=" + contracts::TextForm(v);
        journal->push_back(line);
        sent.push_back({s, p, without});
    }
    // Forwards to the full overload, so the call still leaves exactly one journal line and one
    // SentEvent.
    void Send(const std::string& s, bool without) override { Send(s, contracts::ParamMap{}, without); }
    bool ShouldSendSessionStart() override { return false; }
    bool GetIsFirstLaunch() override { return false; }
    void SetIsFirstLaunch(bool) override {}
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) override {
        journal->push_back("analytics.SubscribeOnInitialize");
        return _onInit.Subscribe(std::move(cb));
    }
    void UnsubscribeOnInitialize(engine::SubscriptionId id) override { _onInit.Unsubscribe(id); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        journal->push_back("analytics.SetUserProperty " + name + "=" + value);
    }
    void RaiseInitialize() { _onInit.Raise(); }

    // Returns copies in sending order, or an empty vector when no event has that exact name.
    std::vector<SentEvent> Named(const std::string& name) const {
        std::vector<SentEvent> out;
        for (auto& e : sent)
            if (e.name == name) out.push_back(e);
        return out;
    }

private:
    engine::Event<> _onInit;
};

class RecordingRemote : public contracts::IRemote {
public:
    // There is no default journal here, and recorded calls dereference it, so it must not be null.
    explicit RecordingRemote(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    std::shared_ptr<Journal> journal;
    contracts::PlacementType group = contracts::PlacementType::control;
    bool immediate = false;

    engine::Task<void> Initialize() override {
        journal->push_back("remote.Initialize");
        // Only the event depends on `immediate`; the task is returned the same way in both modes.
        if (immediate) _onFetch.Raise();
        return engine::Task<void>::FromResult();
    }
    contracts::PlacementType GetPlacementType() override {
        journal->push_back("remote.GetPlacementType");
        return group;
    }
    std::string GetPrivacyText() override { return {}; }
    engine::SubscriptionId SubscribeOnFetch(std::function<void()> cb) override {
        journal->push_back("remote.SubscribeOnFetch");
        return _onFetch.Subscribe(std::move(cb));
    }
    void UnsubscribeOnFetch(engine::SubscriptionId id) override { _onFetch.Unsubscribe(id); }
    bool ShouldEnableFeatureTest() override { return false; }
    bool ShouldEnableFeatureTest2() override { return false; }
    void RaiseFetch() { _onFetch.Raise(); }

private:
    engine::Event<> _onFetch;
};

class RecordingCmp : public contracts::ICmpManager {
public:
    explicit RecordingCmp(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    std::shared_ptr<Journal> journal;
    bool immediate = false;
    // Holds the callback of the latest held Request; a second one replaces it. It is empty before
    // that, and calling an empty std::function throws std::bad_function_call.
    std::function<void()> onEnd;

    void Request(std::function<void()> end) override {
        journal->push_back("cmp.Request");
        if (immediate)
            end();
        else
            onEnd = std::move(end);
    }
    void ResetConsent() override {}
    bool IsFormAvailable() override { return false; }
};

class RecordingAds : public contracts::IAdsService {
public:
    explicit RecordingAds(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    std::shared_ptr<Journal> journal;
    bool immediate = false;
    // Held in the same way as RecordingCmp::onEnd, and left untouched when `immediate` is set.
    contracts::Callback onInitialize;

    void Initialize(contracts::PlacementType p, contracts::Callback cb, bool isSplash) override {
        // The placement and the splash flag are part of the line, so a test comparing journals
        // checks the arguments too.
        journal->push_back("ads.Initialize " + contracts::ToString(p) + (isSplash ? " splash" : " not-splash"));
        if (immediate)
            cb();
        else
            onInitialize = std::move(cb);
    }
    std::optional<contracts::Placements> GetPlacements() override { return std::nullopt; }
    bool IsNonPersonalized() override { return false; }
    void SetNonPersonalized(bool) override {}
    void DisableAds() override {}
    std::shared_ptr<contracts::IBanner> GetBanner() override { return nullptr; }
    void SetBanner(std::shared_ptr<contracts::IBanner>) override {}
    std::shared_ptr<contracts::IRewarded> GetRewarded() override { return nullptr; }
    void SetRewarded(std::shared_ptr<contracts::IRewarded>) override {}
    std::shared_ptr<contracts::IInterstitialBase> GetCurrentInterstitial() override { return nullptr; }
    void SetCurrentInterstitial(std::shared_ptr<contracts::IInterstitialBase>) override {}
    bool GetAdsEnabled() override { return false; }
    // Setters here store nothing: GetAdsEnabled still returns false after SetAdsEnabled(true).
    void SetAdsEnabled(bool) override {}
    void EnableAds(bool) override {}
};

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-game") {}
};

}  // namespace gametest
