/*
 * Holds its own copy of the settings, so a later change to the caller's object does not reach the
 * logger until SetSettings is called again.
 */
#pragma once
#include "analytics/IAnalyticsLogger.h"

#include <optional>

namespace analytics {

class AnalyticsLogger : public IAnalyticsLogger {
public:
    [[noreturn]] void ThrowNotSetupException() override;
    // "[IAnalytics] Send Event: <s> Parameters: [<name> : <value>, ...]" at information level.
    void Log(const std::string& s, const contracts::ParamMap& parameters) override;
    void SetSettings(const AnalyticsSettings& analyticsSettings) override { _analyticsSettings = analyticsSettings; }
    void LogWithoutFormat(const std::string& s) override;
    void Log(engine::LogLevel level, const std::string& s) override;

    static constexpr const char* NotSetupMessage =
        "File not found - Halvane Analytics Settings.asset\n"
        "Please, setup through Halvane/Create Analytics Settings menu\n";

private:
    bool Enabled() const;
    // Empty until SetSettings is called, so code that reads it must test for a value first. A
    // later call replaces the whole copy.
    std::optional<AnalyticsSettings> _analyticsSettings;
};

}  // namespace analytics
