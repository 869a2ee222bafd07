/*
 * Writes the remote library's log lines, but only after SetSettings has supplied a record with
 * logging enabled.
 */
#pragma once
#include "remote/IRemoteLogger.h"

#include <optional>

namespace remote {

class RemoteLogger : public IRemoteLogger {
public:
    [[noreturn]] void ThrowNotSetupException() override;
    void SetSettings(const RemoteSettings& remoteSettings) override { _remoteSettings = remoteSettings; }
    void LogWithoutFormat(const std::string& s) override;
    // "[IRemote] Send: <s> params <name : value lines>".
    void Log(const std::string& s, const std::map<std::string, std::string>& parameters);

    static constexpr const char* NotSetupMessage =
        "File not found - Halvane Remote Settings.asset\n"
        "Please, setup through Halvane/Create Remote Settings menu\n";

private:
    bool Enabled() const;
    // Empty until SetSettings copies a record in; Enabled() treats empty as logging off, so
    // earlier lines are dropped without an error.
    std::optional<RemoteSettings> _remoteSettings;
};

}  // namespace remote
