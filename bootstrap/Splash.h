#pragma once
// The splash screen: fades and grows the logo in, stays at least 5.5 s and until the
// advertising service reports ready, shows the banner when the privacy policy has been
// accepted, then leaves for the start screen through an interstitial. Main thread only.
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <memory>

namespace game {

class Splash : public engine::Component {
public:
    // Length of the logo animation, seconds.
    static constexpr float SplashTime = 5;
    // Store key written by the privacy window: 1 once the policy was accepted.
    static constexpr const char* PolicyAcceptedKey = "PrivacyPolicyApplyWindow.Appear";

    // --- set in the scene ---
    engine::Ref<engine::CanvasGroup> LogoGroup;  // the logo's opacity
    engine::Ref<engine::GameObject> Logo;        // the logo's placement (scaled)

    void Construct(std::shared_ptr<contracts::IAdsService> ads, std::shared_ptr<contracts::ICurrentScreen> currentScreen);
    void Start() override;

    // Called by the advertising service once it is ready.
    void Complete();
    bool isComplete() const { return _isComplete; }
    // True once the splash has asked for the start screen.
    bool leaving() const { return _left; }

private:
    engine::Routine Run();
    void ToStart();

    int32_t _timer = 10;  // half-second ticks of the minimum time left, then below zero
    bool _isComplete = false;
    bool _left = false;
    std::shared_ptr<contracts::IAdsService> _ads;
    std::shared_ptr<contracts::ICurrentScreen> _currentScreen;
};

}  // namespace game
