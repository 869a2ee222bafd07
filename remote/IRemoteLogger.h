#pragma once
#include "remote/RemoteSettings.h"

#include <map>
#include <string>

namespace remote {

class IRemoteLogger {
public:
    virtual ~IRemoteLogger() = default;
    // Raises HalvaneRemoteException: the settings record is missing.
    [[noreturn]] virtual void ThrowNotSetupException() = 0;
    virtual void SetSettings(const RemoteSettings& remoteSettings) = 0;
    // "[IRemote] " + s at information level, when the settings enable logging.
    virtual void LogWithoutFormat(const std::string& s) = 0;
};

}  // namespace remote
