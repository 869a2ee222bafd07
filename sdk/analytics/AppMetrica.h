#pragma once
// Stand-in for the AppMetrica SDK's scene component. Its fields are the activation
// settings a template object carries; Activate starts the SDK with them. The first
// activated copy keeps its object alive across scene loads; a later copy destroys its
// own object and leaves the work to the first. Everything it takes is recorded to
// "analytics-appmetrica.jsonl" in the data directory, one line each:
//   {"kind": "activate", "apiKey", "options"}, {"kind": "resume_session"},
//   {"kind": "pause_session"}, {"kind": "event", "name"[, "params"]}
// Event parameters keep their types: text, integer, double and boolean as JSON values
// of that type, an enumeration as {"enum": type, "name": member, "value": number}.
// Main thread only.
#include "engine/core/Object.h"
#include "sdk/analytics/EventLog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class AppMetrica : public engine::Component {
public:
    static constexpr const char* LogFile = "analytics-appmetrica.jsonl";

    struct EnumValue {
        std::string type;
        std::string name;
        int64_t value = 0;
    };
    using Value = std::variant<std::string, int64_t, double, bool, EnumValue>;
    using Params = std::vector<std::pair<std::string, Value>>;

    std::string ApiKey;
    bool ExceptionsReporting = true;
    int SessionTimeoutSec = 10;
    bool LocationTracking = false;
    bool Logs = false;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;

    // The activated copy, or nullptr.
    static AppMetrica* Instance() { return _instance.get(); }

    // Activates the SDK with ApiKey and the settings above. Returns false, destroying
    // this copy's object, when another copy is already active.
    bool Activate();
    bool IsActivated() const { return _log != nullptr; }

    void ResumeSession();
    void PauseSession();
    // Reports an event; throws std::logic_error before activation.
    void ReportEvent(const std::string& name);
    void ReportEvent(const std::string& name, const Params& params);

    void OnApplicationPause(bool paused) override;

    const std::filesystem::path& LogPath() const;

private:
    void Record(std::string_view kind, const std::string* name, const Params* params);

    static inline engine::Ref<AppMetrica> _instance;
    std::unique_ptr<EventLog> _log;
};

}  // namespace sdk
