/*
 * Writes the library's log lines through the engine's log, with every line passing the settings
 * switch in Log, and raises the error for missing settings.
 */
#include "ads/AdsLogger.h"

#include "ads/HalvaneAdsException.h"
#include "engine/core/Log.h"

namespace ads {

void AdsLogger::ThrowNotSetupException() {
    throw HalvaneAdsException(
        "File not found - Halvane Ads Settings.asset\n"
        "Please, setup through Halvane/Create Ads Settings menu\n");
}

void AdsLogger::LogWithoutFormat(const std::string& s) { Log(engine::LogLevel::Info, s); }

void AdsLogger::Log(engine::LogLevel level, const std::string& s) {
    if (IsLoggerEnabled()) engine::Log::Write(level, "[IAds] " + s);
}

}  // namespace ads
