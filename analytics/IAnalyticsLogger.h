#pragma once
// The analytics library's log lines ("[IAnalytics] " ...), written only while the
// settings record's IsLoggerEnabled is set, and its errors.
#include "analytics/AnalyticsSettings.h"
#include "contracts/ParamMap.h"
#include "engine/core/Log.h"

#include <string>

namespace analytics {

class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;
    // Raises HalvaneAnalyticsException with the missing-settings message.
    [[noreturn]] virtual void ThrowNotSetupException() = 0;
    // One line for a sent event and its parameters.
    virtual void Log(const std::string& s, const contracts::ParamMap& parameters) = 0;
    virtual void SetSettings(const AnalyticsSettings& analyticsSettings) = 0;
    // One line "[IAnalytics] " + s.
    virtual void LogWithoutFormat(const std::string& s) = 0;
    // "[IAnalytics] " + s at the given level, under the same switch (fallbacks, unreadable
    // stored values, events not sent).
    virtual void Log(engine::LogLevel level, const std::string& s) = 0;
    // Raises a T made from the message s.
    template <class T>
    [[noreturn]] void ThrowException(const std::string& s) {
        throw T(s);
    }
};

}  // namespace analytics
