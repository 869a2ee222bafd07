/*
 * Records analytics calls as JSON lines and passes notification callbacks to an optional listener.
 * The log is opened at construction, but Start must be called before anything else is accepted:
 * the other public operations go through RequireStarted, which throws. Events share Record, while
 * user fields build their own lines. Of the notification calls, only a received one can write to
 * the log.
 */
#include "sdk/analytics/FlurryAgent.h"

#include "engine/core/Engine.h"

namespace sdk {
namespace {
const char* LevelName(FlurryLogLevel l) {
    switch (l) {
        case FlurryLogLevel::Verbose: return "verbose";
        case FlurryLogLevel::Debug: return "debug";
        case FlurryLogLevel::Info: return "info";
        case FlurryLogLevel::Warn: return "warn";
        case FlurryLogLevel::Error: return "error";
        case FlurryLogLevel::Assert: return "assert";
    }
    // Reached only by a value outside the listed levels, such as one cast from an integer.
    return "?";
}
}  // namespace

FlurryAgent::FlurryAgent(engine::Engine& engine) : _engine(engine), _log(engine.dataDir(), LogFile) {}

void FlurryAgent::Start(const Options& options, const std::string& apiKey) {
    // Only the first call counts; options or a key given later are neither applied nor logged.
    if (_started) return;
    _started = true;
    JsonLine line(_engine.clock(), "start");
    line.Text("apiKey", apiKey)
        .BeginObject("options")
        .Bool("crashReporting", options.crashReporting)
        .Bool("logEnabled", options.logEnabled)
        .Text("logLevel", LevelName(options.logLevel))
        .Bool("messaging", options.messaging);
    _log.Append(line.Finish());
}

void FlurryAgent::RequireStarted() const {
    if (!_started) throw FlurryNotStartedError();
}

void FlurryAgent::SetAge(int age) {
    // Checked before the line is built, so a call made too early throws and leaves the log
    // unchanged. The other setters follow the same order.
    RequireStarted();
    JsonLine line(_engine.clock(), "user");
    _log.Append(line.Text("field", "age").Int("value", age).Finish());
}

void FlurryAgent::SetGender(FlurryGender gender) {
    RequireStarted();
    JsonLine line(_engine.clock(), "user");
    // Any value other than Female is written as "male".
    _log.Append(line.Text("field", "gender").Text("value", gender == FlurryGender::Female ? "female" : "male").Finish());
}

void FlurryAgent::SetReportLocation(bool reportLocation) {
    RequireStarted();
    JsonLine line(_engine.clock(), "user");
    _log.Append(line.Text("field", "reportLocation").Bool("value", reportLocation).Finish());
}

void FlurryAgent::SetUserProperty(const std::string& name, const std::string& value) {
    RequireStarted();
    JsonLine line(_engine.clock(), "user_property");
    _log.Append(line.Text("name", name).Text("value", value).Finish());
}

void FlurryAgent::SetMessagingListener(std::shared_ptr<FlurryMessagingListener> listener) {
    RequireStarted();
    // Replaces the previous listener and shares ownership of the new one. Passing null removes it,
    // which is why each use below tests the pointer.
    _listener = std::move(listener);
}

void FlurryAgent::Record(std::string_view kind, const std::string& name, const TextParams* params) {
    RequireStarted();
    JsonLine line(_engine.clock(), kind);
    line.Text("name", name);
    // A null pointer omits the field, whereas an empty list still writes an empty "params" object.
    if (params) AppendTextParams(line, "params", *params);
    _log.Append(line.Finish());
}

void FlurryAgent::LogEvent(const std::string& name) { Record("event", name, nullptr); }
void FlurryAgent::LogEvent(const std::string& name, const TextParams& params) { Record("event", name, &params); }
void FlurryAgent::LogEvent(const std::string& name, const TextParams& params, bool timed) {
    // Timing shows only in the kind: "timed_event" here and "end_timed_event" from EndTimedEvent.
    // The two are linked by name alone; no running timers are kept, so ending an event that was
    // never begun is still recorded.
    Record(timed ? "timed_event" : "event", name, &params);
}
void FlurryAgent::EndTimedEvent(const std::string& name) { Record("end_timed_event", name, nullptr); }

void FlurryAgent::ReceiveNotification(const FlurryMessage& message) {
    RequireStarted();
    // A listener that returns true has handled the message itself, so no "notification_shown" line
    // is written. With no listener, or one that returns false, the notification counts as shown
    // and its title is logged.
    if (_listener && _listener->OnNotificationReceived(message)) return;
    JsonLine line(_engine.clock(), "notification_shown");
    _log.Append(line.Text("title", message.title).Finish());
}

void FlurryAgent::ClickNotification(const FlurryMessage& message) {
    RequireStarted();
    // Clicks reach the listener only and leave no line in the log; the same holds for the three
    // calls that follow.
    if (_listener) _listener->OnNotificationClicked(message);
}

void FlurryAgent::CancelNotification(const FlurryMessage& message) {
    RequireStarted();
    if (_listener) _listener->OnNotificationCancelled(message);
}

void FlurryAgent::RefreshToken(const std::string& token) {
    RequireStarted();
    if (_listener) _listener->OnTokenRefresh(token);
}

void FlurryAgent::ReceiveNonFlurryNotification(const std::string& nonFlurryMessage) {
    RequireStarted();
    if (_listener) _listener->OnNonFlurryNotificationReceived(nonFlurryMessage);
}

}  // namespace sdk
