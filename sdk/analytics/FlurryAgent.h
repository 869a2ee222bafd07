#pragma once
// Stand-in for the Flurry SDK's agent: started once with options and an API key, then
// takes user settings, user properties and events with text parameters. Everything it
// takes is recorded to "analytics-flurry.jsonl" in the data directory, one line each:
//   {"kind": "start", "apiKey", "options"}, {"kind": "user", "field", "value"},
//   {"kind": "user_property", "name", "value"}, {"kind": "event", "name"[, "params"]},
//   {"kind": "timed_event", "name", "params"}, {"kind": "end_timed_event", "name"},
//   {"kind": "notification_shown", "title"}
// Before Start every call but the version reads throws FlurryNotStartedError, as the
// real agent fails on its missing native object. Main thread only.
#include "sdk/analytics/EventLog.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
class Engine;
}

namespace sdk {

class FlurryNotStartedError : public std::logic_error {
public:
    FlurryNotStartedError() : std::logic_error("the Flurry agent is not started") {}
};

enum class FlurryLogLevel { Verbose, Debug, Info, Warn, Error, Assert };
enum class FlurryGender { Male, Female };

struct FlurryMessage {
    std::string title;
    std::string body;
};

// Receives the agent's messaging callbacks; a true answer means "handled, do not show".
class FlurryMessagingListener {
public:
    virtual ~FlurryMessagingListener() = default;
    virtual bool OnNotificationReceived(const FlurryMessage& message) = 0;
    virtual bool OnNotificationClicked(const FlurryMessage& message) = 0;
    virtual void OnNotificationCancelled(const FlurryMessage& message) = 0;
    virtual void OnTokenRefresh(const std::string& token) = 0;
    virtual void OnNonFlurryNotificationReceived(const std::string& nonFlurryMessage) = 0;
};

class FlurryAgent {
public:
    struct Options {
        bool crashReporting = false;
        bool logEnabled = false;
        FlurryLogLevel logLevel = FlurryLogLevel::Warn;
        bool messaging = false;
    };
    static constexpr const char* LogFile = "analytics-flurry.jsonl";
    static constexpr int AgentVersion = 1;
    static constexpr const char* ReleaseVersion = "1.0.0-standin";
    // The predefined property that marks a registered user.
    static constexpr const char* RegisteredUserProperty = "registered_user";

    explicit FlurryAgent(engine::Engine& engine);

    // Starts the agent; a second start is ignored, as the real one ignores it.
    void Start(const Options& options, const std::string& apiKey);
    bool IsStarted() const { return _started; }

    int GetAgentVersion() const { return AgentVersion; }
    std::string GetReleaseVersion() const { return ReleaseVersion; }

    void SetAge(int age);
    void SetGender(FlurryGender gender);
    void SetReportLocation(bool reportLocation);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetMessagingListener(std::shared_ptr<FlurryMessagingListener> listener);

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const TextParams& params);
    void LogEvent(const std::string& name, const TextParams& params, bool timed);
    void EndTimedEvent(const std::string& name);

    // A push notification arriving: the listener is asked first; one it does not handle
    // is shown (and recorded as shown).
    void ReceiveNotification(const FlurryMessage& message);
    void ClickNotification(const FlurryMessage& message);
    void CancelNotification(const FlurryMessage& message);
    void RefreshToken(const std::string& token);
    void ReceiveNonFlurryNotification(const std::string& nonFlurryMessage);

    const std::filesystem::path& LogPath() const { return _log.path(); }

private:
    void RequireStarted() const;
    void Record(std::string_view kind, const std::string& name, const TextParams* params);

    engine::Engine& _engine;
    EventLog _log;
    bool _started = false;
    std::shared_ptr<FlurryMessagingListener> _listener;
};

}  // namespace sdk
