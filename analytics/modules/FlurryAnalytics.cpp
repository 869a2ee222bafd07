/*
 * Starts the Flurry agent and forwards events to it as text parameters. When the agent refuses an
 * event because it has not started, Send puts it in a list shared by all instances, which
 * Initialize later empties. Initialize starts the agent first, as the later steps use it, and
 * delivers the waiting events before OnInitialize, so they go ahead of those that subscribers send
 * on ready.
 */
#include "analytics/modules/FlurryAnalytics.h"

#include "analytics/modules/MyMessagingListener.h"
#include "analytics/modules/ValueForms.h"
#include "engine/core/Log.h"

namespace analytics {

FlurryAnalytics::FlurryAnalytics(engine::Engine& engine, std::string analyticsSettingsFlurryKey,
                                 IAnalyticsLogger& analyticsLogger)
    : _flurryAPIKey(std::move(analyticsSettingsFlurryKey)), _analyticsLogger(analyticsLogger), _agent(engine) {}

void FlurryAnalytics::Initialize() {
    _agent.Start({.crashReporting = true, .logEnabled = true, .logLevel = sdk::FlurryLogLevel::Verbose, .messaging = true},
                 _flurryAPIKey);
    _analyticsLogger.LogWithoutFormat("AgentVersion: " + std::to_string(_agent.GetAgentVersion()));
    _analyticsLogger.LogWithoutFormat("ReleaseVersion: " + _agent.GetReleaseVersion());

    _agent.SetAge(36);
    _agent.SetGender(sdk::FlurryGender::Female);
    _agent.SetReportLocation(true);
    _agent.SetUserProperty(sdk::FlurryAgent::RegisteredUserProperty, "True");
    _agent.SetMessagingListener(std::make_shared<MyMessagingListener>());

    _agent.LogEvent(DemoEvent);
    // The final true makes this a timed event, which stays open until EndTimedEvent is called with
    // the same name.
    _agent.LogEvent(TimedDemoEvent, {{"Author", "Flurry"}, {"Status", "Registered"}}, true);
    _agent.EndTimedEvent(TimedDemoEvent);

    // Taken out of the shared list before the loop, so an event queued during delivery cannot
    // disturb the iteration.
    auto pending = std::move(DelayedAnalyticsEvents);
    // A moved-from vector has unspecified contents, so it is cleared to be sure that no event is
    // delivered twice.
    DelayedAnalyticsEvents.clear();
    for (auto& e : pending) {
        if (e.Parameters)
            _agent.LogEvent(e.s, *e.Parameters);
        else
            _agent.LogEvent(e.s);
    }

    RaiseOnInitialize();
    _analyticsLogger.LogWithoutFormat("Flurry Initialized");
}

void FlurryAnalytics::Send(const std::string& s, const contracts::ParamMap& parameters) {
    // Converted outside the try block so that the handler can move the same text into the waiting
    // list.
    auto text = ToTextParams(parameters);
    try {
        // Only the not-started error leads to queuing; other exceptions reach the caller.
        _agent.LogEvent(s, text);
    } catch (const sdk::FlurryNotStartedError&) {
        DelayedAnalyticsEvents.push_back({s, std::move(text)});
    }
}

void FlurryAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    _agent.SetUserProperty(name, value);
}

}  // namespace analytics
