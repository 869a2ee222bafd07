/*
 * Turns each event into one JSON line, choosing the writer by the type each parameter holds, and
 * appends it to a log opened at construction, so no start call is needed before LogEvent.
 */
#include "sdk/analytics/FirebaseSdk.h"

#include "engine/core/Engine.h"

namespace sdk {

FirebaseSdk::FirebaseSdk(engine::Engine& engine) : _engine(engine), _log(engine.dataDir(), LogFile) {}

void FirebaseSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    JsonLine line(_engine.clock(), "event");
    line.Text("name", name).BeginObject("params");
    for (auto& p : parameters) {
        if (auto* s = std::get_if<std::string>(&p.value))
            line.Text(p.name, *s);
        else if (auto* i = std::get_if<int64_t>(&p.value))
            line.Int(p.name, *i);
        else
            line.Real(p.name, std::get<double>(p.value));
    }
    _log.Append(line.Finish());
}

}  // namespace sdk
