/*
 * Walks the consent SDK's asynchronous steps as a chain of callbacks: information update, form
 * load, form dismissal, then the load again until the status is no longer Required. Each callback
 * carries a watch on _life and does nothing once it has expired, so a late answer touches no
 * destroyed member. Errors and normal finishes both go through End, which tells the caller.
 */
#include "ads/consent/CmpManager.h"

#include "engine/core/Log.h"

namespace ads {

CmpManager::CmpManager(engine::Engine& engine) : _engine(engine) {}

void CmpManager::Request(std::function<void()> onEnd) {
    _onEnd = std::move(onEnd);
    sdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    _engine.Get<sdk::ConsentSdk>().RequestInfoUpdate(
        parameters, [this, alive = _life.Watch()](std::optional<sdk::FormError> error) {
            // expired is tested first: HandleError uses members, and the short circuit keeps it
            // from running on a destroyed manager.
            if (alive.expired() || HandleError(error)) return;
            if (_engine.Get<sdk::ConsentSdk>().IsConsentFormAvailable())
                LoadForm();
            else
                End();  // no form for this player: the networks are not told anything
        });
}

void CmpManager::LoadForm() {
    _engine.Get<sdk::ConsentSdk>().LoadForm(
        [this, alive = _life.Watch()](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
            if (!alive.expired()) OnFormLoaded(std::move(form), error);
        });
}

void CmpManager::OnFormLoaded(std::shared_ptr<sdk::ConsentForm> form, const std::optional<sdk::FormError>& error) {
    if (HandleError(error)) return;
    _consentForm = std::move(form);
    if (_engine.Get<sdk::ConsentSdk>().GetConsentStatus() == sdk::ConsentStatus::Required) {
        // Refusal is sent before the form appears, so it stands while the player decides and also
        // if Show reports an error, a path that leaves the networks' settings alone.
        SetConsentForAds(false);
        _consentForm->Show([this, alive = _life.Watch()](std::optional<sdk::FormError> e) {
            if (!alive.expired()) OnFormDismissed(e);
        });
        engine::Log::Info("[Consent] Dont Have Consent");
        return;
    }
    SetConsentForAds(true);
    engine::Log::Info("[Consent] Has Consent");
    End();
}

void CmpManager::OnFormDismissed(const std::optional<sdk::FormError>& error) {
    if (HandleError(error)) return;
    LoadForm();  // the status read then decides: still required shows the form again
}

bool CmpManager::HandleError(const std::optional<sdk::FormError>& error) {
    if (!error) return false;
    End();
    engine::Log::Error(error->ToString());
    return true;
}

void CmpManager::End() {
    // _onEnd is emptied before the call, so a Request made inside the callback keeps its own
    // onEnd, and a second End finds nothing to call.
    if (auto onEnd = std::exchange(_onEnd, {})) onEnd();
}

void CmpManager::SetConsentForAds(bool hasConsent) {
    // With hasConsent false, doNotSell is true: ironSource gets "True", Pangle gets 0 for GDPR and
    // 1 for do-not-sell.
    const bool doNotSell = !hasConsent;
    auto& adapters = _engine.Get<sdk::MediationAdapters>();
    adapters.appLovin.SetHasUserConsent(hasConsent);
    adapters.appLovin.SetDoNotSell(doNotSell);
    adapters.ironSource.SetConsent(hasConsent);
    adapters.ironSource.SetMetaData("do_not_sell", doNotSell ? "True" : "False");
    adapters.engineVendorAds.SetConsentMetaData("gdpr.consent", hasConsent);
    adapters.engineVendorAds.SetConsentMetaData("privacy.consent", hasConsent);
    adapters.pangle.SetGdprConsent(hasConsent ? 1 : 0);
    adapters.pangle.SetDoNotSell(doNotSell ? 1 : 0);
}

void CmpManager::ResetConsent() { _engine.Get<sdk::ConsentSdk>().Reset(); }

bool CmpManager::IsFormAvailable() { return _engine.Get<sdk::ConsentSdk>().IsConsentFormAvailable(); }

}  // namespace ads
