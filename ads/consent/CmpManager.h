#pragma once
// The game's advertising-consent manager. Request brings the player's consent up to date
// through the consent SDK: update the consent information, load the form when one exists,
// show it while consent is required, tell the four mediated networks the outcome, and then
// call the caller back. Any error ends the flow and calls the caller back too.
// Main thread only; the consent SDK calls back there.
#include "ads/LifeToken.h"
#include "contracts/IRemote.h"
#include "engine/core/Engine.h"
#include "sdk/ads/MediationAdapters.h"
#include "sdk/consent/ConsentSdk.h"

#include <functional>
#include <memory>
#include <optional>

namespace ads {

class CmpManager : public contracts::ICmpManager {
public:
    explicit CmpManager(engine::Engine& engine);

    // onEnd runs once, when the flow has finished or failed. A second Request while a flow
    // runs replaces the first caller's onEnd.
    void Request(std::function<void()> onEnd) override;
    void ResetConsent() override;
    bool IsFormAvailable() override;

private:
    void LoadForm();
    void OnFormLoaded(std::shared_ptr<sdk::ConsentForm> form, const std::optional<sdk::FormError>& error);
    void OnFormDismissed(const std::optional<sdk::FormError>& error);
    // Ends the flow on an error: onEnd, then the error at error level. True when it did.
    bool HandleError(const std::optional<sdk::FormError>& error);
    void SetConsentForAds(bool hasConsent);
    void End();

    engine::Engine& _engine;
    std::shared_ptr<sdk::ConsentForm> _consentForm;
    std::function<void()> _onEnd;
    LifeToken _life;
};

}  // namespace ads
