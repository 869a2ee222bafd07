#include "remote/RemoteLogger.h"

#include "engine/core/Log.h"
#include "remote/HalvaneRemoteException.h"

namespace remote {

bool RemoteLogger::Enabled() const {
    // With the console switched off the line would be dropped anyway: skip building it.
    return _remoteSettings && _remoteSettings->IsLoggerEnabled && engine::Log::Enabled();
}

void RemoteLogger::ThrowNotSetupException() { throw HalvaneRemoteException(NotSetupMessage); }

void RemoteLogger::LogWithoutFormat(const std::string& s) {
    if (!Enabled()) return;
    engine::Log::Info("[IRemote] " + s);
}

void RemoteLogger::Log(const std::string& s, const std::map<std::string, std::string>& parameters) {
    if (!Enabled()) return;
    std::string lines;
    for (auto& [name, value] : parameters) lines += name + " : " + value + "\n";
    engine::Log::Infof("[IRemote] Send: {} params {}", s, lines);
}

}  // namespace remote
