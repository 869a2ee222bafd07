/*
 * Keeps a checkbox in step with a stored choice and reloads the adverts when that choice changes.
 * The stored value is the inverse of the tick: "0" or no value means ticked, "1" means cleared.
 */
#include "privacy/PersonolizedAdsCheck.h"

#include "engine/core/Log.h"

namespace privacy {

void PersonolizedAdsCheck::OnEnable() {
    // Set without notifying, so showing the stored state does not count as a user's change.
    if (CheckBox) CheckBox->SetIsOn(GetEngine().prefs().GetString(NonPersonKey, "0") == "0", /*notify=*/false);
}

void PersonolizedAdsCheck::Change() {
    auto& prefs = GetEngine().prefs();
    // The flip starts from the stored value, not from the checkbox.
    const bool allowed = prefs.GetString(NonPersonKey, "0") == "0";
    try {
        prefs.SetString(NonPersonKey, allowed ? "1" : "0");
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Privacy] cannot store {}: {}", NonPersonKey, e.what());
    }
    if (!_adsService) return;
    // Before advertising is initialised there is nothing to reload yet.
    if (auto banner = _adsService->GetBanner())
        banner->RequestBanner();
    else
        engine::Log::Warning("[Privacy] no banner yet; nothing to reload");
    if (auto interstitial = _adsService->GetCurrentInterstitial())
        interstitial->RequestInterstitial(false);
    else
        engine::Log::Warning("[Privacy] no interstitial yet; nothing to reload");
}

}  // namespace privacy
