/*
 * Keeps its own copy of the settings once SetSettings has run, and consults that copy before each
 * line.
 */
#pragma once
#include "ads/IAdsLogger.h"

#include <optional>

namespace ads {

class AdsLogger : public IAdsLogger {
public:
    AdsLogger() = default;
    [[noreturn]] void ThrowNotSetupException() override;
    void SetSettings(const HalvaneAdsSettings& adsSettings) override { _adsSettings = adsSettings; }
    // Silent until settings are handed over.
    void LogWithoutFormat(const std::string& s) override;
    void Log(engine::LogLevel level, const std::string& s) override;
    // The optional is tested first, so asking before SetSettings gives false instead of reading an
    // empty value.
    bool IsLoggerEnabled() const override { return _adsSettings && _adsSettings->IsLoggerEnabled; }

private:
    std::optional<HalvaneAdsSettings> _adsSettings;
};

}  // namespace ads
