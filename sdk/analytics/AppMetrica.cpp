/*
 * Writes the activation settings, session changes and events of one scene component to a
 * JSON-lines log. Activate must come first: it claims the static instance and creates the log,
 * whose presence is what IsActivated tests. All later calls pass through Record, which builds one
 * line and appends it.
 */
#include "sdk/analytics/AppMetrica.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace sdk {

bool AppMetrica::Activate() {
    if (IsActivated()) return true;
    // Only another copy counts as a duplicate. This one gets no log, so it stays unactivated and
    // its reporting calls throw.
    if (_instance && _instance.get() != this) {
        GetEngine().Destroy(gameObject());
        return false;
    }
    _instance = engine::Ref<AppMetrica>(this);
    GetEngine().DontDestroyOnLoad(gameObject());
    // From here on IsActivated returns true, so a repeated Activate returns early and writes no
    // second activation line.
    _log = std::make_unique<EventLog>(GetEngine().dataDir(), LogFile);
    JsonLine line(GetEngine().clock(), "activate");
    line.Text("apiKey", ApiKey)
        .BeginObject("options")
        .Bool("exceptionsReporting", ExceptionsReporting)
        .Int("sessionTimeoutSec", SessionTimeoutSec)
        .Bool("locationTracking", LocationTracking)
        .Bool("logs", Logs)
        .Bool("handleFirstActivationAsUpdate", HandleFirstActivationAsUpdate)
        .Bool("statisticsSending", StatisticsSending);
    _log->Append(line.Finish());
    return true;
}

void AppMetrica::Record(std::string_view kind, const std::string* name, const Params* params) {
    // Without activation there is no log to write to, so this throws before anything is built.
    if (!IsActivated()) throw std::logic_error("AppMetrica is not activated");
    JsonLine line(GetEngine().clock(), kind);
    if (name) line.Text("name", *name);
    if (params) {
        line.BeginObject("params");
        // The stored alternative picks the writer: an int64_t 7 goes through Int, a double 7.0
        // through Real. Entries keep their order, and repeated keys are not merged.
        for (auto& [key, value] : *params) {
            if (auto* s = std::get_if<std::string>(&value))
                line.Text(key, *s);
            else if (auto* i = std::get_if<int64_t>(&value))
                line.Int(key, *i);
            else if (auto* d = std::get_if<double>(&value))
                line.Real(key, *d);
            else if (auto* b = std::get_if<bool>(&value))
                line.Bool(key, *b);
            else if (auto* e = std::get_if<EnumValue>(&value))
                line.BeginObject(key).Text("enum", e->type).Text("name", e->name).Int("value", e->value).EndObject();
        }
        line.EndObject();
    }
    _log->Append(line.Finish());
}

void AppMetrica::ResumeSession() { Record("resume_session", nullptr, nullptr); }
void AppMetrica::PauseSession() { Record("pause_session", nullptr, nullptr); }
void AppMetrica::ReportEvent(const std::string& name) { Record("event", &name, nullptr); }
void AppMetrica::ReportEvent(const std::string& name, const Params& params) {
    Record("event", &name, &params);
}

void AppMetrica::OnApplicationPause(bool paused) {
    // Pause notices can reach a copy that was never activated; returning here keeps Record from
    // throwing.
    if (!IsActivated()) return;
    if (paused)
        PauseSession();
    else
        ResumeSession();
}

const std::filesystem::path& AppMetrica::LogPath() const {
    // Static, so the returned reference stays valid when there is no log.
    static const std::filesystem::path none;
    return _log ? _log->path() : none;
}

}  // namespace sdk
