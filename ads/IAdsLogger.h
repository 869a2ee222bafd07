#pragma once
// The library's logger: "[IAds] " lines, written only when the settings switch them on.
#include "ads/HalvaneAdsSettings.h"
#include "engine/core/Log.h"

#include <string>

namespace ads {

class IAdsLogger {
public:
    virtual ~IAdsLogger() = default;
    // Raises HalvaneAdsException with the not-set-up message.
    [[noreturn]] virtual void ThrowNotSetupException() = 0;
    virtual void SetSettings(const HalvaneAdsSettings& adsSettings) = 0;
    // "[IAds] " + s at information level, when the kept settings have IsLoggerEnabled.
    virtual void LogWithoutFormat(const std::string& s) = 0;
    // "[IAds] " + s at the given level, under the same switch (fallbacks, store failures).
    virtual void Log(engine::LogLevel level, const std::string& s) = 0;
    // Whether the kept settings switch the library's lines on.
    virtual bool IsLoggerEnabled() const = 0;
};

}  // namespace ads
