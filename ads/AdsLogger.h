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

private:
    std::optional<HalvaneAdsSettings> _adsSettings;
};

}  // namespace ads
