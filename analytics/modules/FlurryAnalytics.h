#pragma once
// The Flurry back-end: text parameters (see ValueForms.h). Events sent before the agent
// has started are kept in a list shared by every instance for the life of the process
// and delivered, in order, when a Flurry module initialises. Ready at once.
#include "analytics/IAnalyticsLogger.h"
#include "analytics/IAnalyticsModule.h"
#include "sdk/analytics/FlurryAgent.h"

#include <optional>
#include <string>
#include <vector>

namespace analytics {

class FlurryAnalytics : public AnalyticsModule {
public:
    // A pending event; Parameters absent means "sent without parameters".
    struct Event {
        std::string s;
        std::optional<sdk::TextParams> Parameters;
    };
    static constexpr const char* DemoEvent = "Flurry Demo Event";
    static constexpr const char* TimedDemoEvent = "Flurry Timed Demo Event";

    FlurryAnalytics(engine::Engine& engine, std::string analyticsSettingsFlurryKey, IAnalyticsLogger& analyticsLogger);

    // Starts the agent with the key, logs its versions, sets the user's details, installs
    // the messaging listener, logs the two demonstration events, delivers the pending
    // events, then raises OnInitialize and logs "[IAnalytics] Flurry Initialized".
    void Initialize() override;
    // Logs s with text parameters; while the agent is not started, keeps it pending.
    void Send(const std::string& s, const contracts::ParamMap& parameters) override;
    // Sets a user property (the start-up chain's "AB_remote_config").
    void SetUserProperty(const std::string& name, const std::string& value);

    // How many events wait for an agent to start.
    static size_t PendingCount() { return DelayedAnalyticsEvents.size(); }

private:
    static inline std::vector<Event> DelayedAnalyticsEvents;

    std::string _flurryAPIKey;
    IAnalyticsLogger& _analyticsLogger;
    sdk::FlurryAgent _agent;
};

}  // namespace analytics
