#pragma once
// When an interstitial may be shown: enough screen presses since the last one
// (ClicksLimit) and enough time since the last launch (TimeLimit seconds, kept in the
// store under "Interstitial_Timer" so it holds across restarts).
//
// The policy reaches the blocks only through the two properties it sets on each:
// IsInterstitialCanLaunch (the check) and InterstitialLaunched (the launch record).
#include "ads/HalvaneAdsSettings.h"
#include "ads/LifeToken.h"
#include "ads/blocks/InterstitialLimitationsHandler.h"
#include "contracts/IAdsService.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace ads {

class Limitations {
public:
    static constexpr const char* InterstitialTimer = "Interstitial_Timer";

    // Main thread. Sets the properties of every block and creates the press counter's
    // object, "Interstitial Limitations Handler".
    Limitations(engine::Engine& engine, HalvaneAdsSettings adsSettings,
                const std::vector<std::shared_ptr<contracts::IInterstitialBase>>& interstitialBase);
    ~Limitations();
    Limitations(const Limitations&) = delete;
    Limitations& operator=(const Limitations&) = delete;

    int32_t clickCount() const { return _clickCount; }

private:
    void CountClick();
    bool IsAvailable();
    void Launch();

    engine::Engine& _engine;
    int32_t _clickCount = 0;
    HalvaneAdsSettings _adsSettings;
    engine::Ref<InterstitialLimitationsHandler> _handler;
    LifeToken _life;
};

}  // namespace ads
