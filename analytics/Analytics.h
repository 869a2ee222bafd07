#pragma once
// The analytics service: one event interface over four back-ends (Firebase, Flurry,
// AppMetrica, myTracker, handed every event in that order).
//
// Send pipeline: count the event in the store under its own name -> add the common
// parameters "client_id", "count", "session_number", "screen_name" (unless
// withoutBaseParameters) -> refuse a null value (std::invalid_argument naming the
// parameters) -> hand it to every back-end -> arm the retention timer on "ev_first_open"
// -> one log line. Events sent before the back-ends are ready are kept, in order, and
// handed over when they are.
//
// Becoming ready (all back-ends reported): kept events go out, OnInitialize is raised
// (the start-up events are sent there), then "ev_first_open" on a first launch,
// "ev_session_start" when this start opened a session, "ev_retention" when due.
//
// Store: "Analytics.ClientId" (text), "Analytics.IsFirstLaunch" (integer, absent or 1 =
// not yet reported), one integer counter per event name. Main thread only.
#include "analytics/AnalyticsLogger.h"
#include "analytics/AnalyticsSettings.h"
#include "analytics/IAnalyticsModule.h"
#include "contracts/IAnalytics.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace analytics {

class FlurryAnalytics;

class Analytics : public contracts::IAnalytics {
public:
    static constexpr const char* FirstLaunchKey = "Analytics.IsFirstLaunch";
    static constexpr const char* AnalyticsClientIdKey = "Analytics.ClientId";
    static constexpr const char* FirstOpenEvent = "ev_first_open";
    static constexpr const char* SessionStartEvent = "ev_session_start";
    static constexpr const char* RetentionEvent = "ev_retention";

    // Loads the settings record "Halvane Analytics Settings"; throws
    // HalvaneAnalyticsException when it is missing.
    Analytics(engine::Engine& engine, std::shared_ptr<contracts::ICurrentScreen> currentScreen,
              std::shared_ptr<contracts::ISessionManager> sessionManager);
    ~Analytics() override;

    // Builds and starts the back-ends; with these four it is ready before returning.
    void Initialize() final;
    // The caller's map is copied; the common parameters follow its own entries.
    void Send(const std::string& s, const contracts::ParamMap& parameters, bool withoutBaseParameters = false) final;
    void Send(const std::string& s, bool withoutBaseParameters = false) final;
    bool ShouldSendSessionStart() final;
    bool GetIsFirstLaunch() final;
    void SetIsFirstLaunch(bool value) final;
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) final {
        return _onInitialize.Subscribe(std::move(cb));
    }
    void UnsubscribeOnInitialize(engine::SubscriptionId id) final { _onInitialize.Unsubscribe(id); }
    // Sets a Flurry user property (kept until the back-ends are ready).
    void SetUserProperty(const std::string& name, const std::string& value) final;

    // 32 lowercase hexadecimal characters, made once per installation.
    std::string ClientId();
    bool IsReady() const { return _ready; }
    const AnalyticsSettings& Settings() const { return _analyticsSettings; }

protected:
    // Adds the four common parameters to `parameters` (nothing when withoutBaseParameters);
    // a key already present is refused with std::invalid_argument. The one extension point.
    virtual void CommonParameters(const std::string& eventName, contracts::ParamMap& parameters,
                                  bool withoutBaseParameters = false);

private:
    void SendEvent(const std::string& s, contracts::ParamMap parameters, bool withoutBaseParameters);
    void NullCheck(const std::string& s, const contracts::ParamMap& parameters);
    void Deliver(const std::string& s, const contracts::ParamMap& parameters);
    void OnModuleInitialized();
    void DeliverKept();
    // Runs a lifecycle step; a failure is logged so the steps after it still run.
    void Guarded(const char* what, const std::function<void()>& step);
    // The event's count: the stored one, or the one kept here since the store refused it.
    int Count(const std::string& eventName);
    void KeepCount(const std::string& eventName, int value);

    engine::Engine& _engine;
    std::vector<std::unique_ptr<IAnalyticsModule>> _modules;
    std::vector<engine::SubscriptionId> _moduleSubscriptions;
    FlurryAnalytics* _flurry = nullptr;  // one of _modules
    std::shared_ptr<contracts::ICurrentScreen> _currentScreen;
    std::shared_ptr<contracts::ISessionManager> _sessionManager;
    std::unique_ptr<IAnalyticsLogger> _logger;
    engine::Event<> _onInitialize;
    int32_t _initializeCounter = 0;
    AnalyticsSettings _analyticsSettings;
    bool _ready = false;
    std::vector<std::function<void()>> _kept;  // deliveries waiting for readiness
    std::optional<std::string> _clientId;
    std::map<std::string, int> _unstoredCounts;  // counts the store refused, kept for this run
    bool _firstLaunchUnstored = false;           // "not the first launch" the store refused
};

}  // namespace analytics
