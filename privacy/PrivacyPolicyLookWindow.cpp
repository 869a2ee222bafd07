/*
 * Shows the policy after a loading message and handles the withdrawal of an acceptance.
 * BeginPreparing raises the loading flag and starts Prepare, which a frame later marks the policy
 * as loaded and puts in the remote text if there is one. ShowState turns the two flags into what
 * is visible, so it has to be called after they change. DeniedPolicy deletes the stored acceptance
 * before it loads the policy scene or quits.
 */
#include "privacy/PrivacyPolicyLookWindow.h"

#include "engine/core/Log.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyPolicyApplyWindow.h"
#include "privacy/Unescape.h"

namespace privacy {

void PrivacyPolicyLookWindow::Start() { BeginPreparing(); }

void PrivacyPolicyLookWindow::BeginPreparing() {
    _isPoliticsLoading = true;
    ShowState();
    StartCoroutine(Prepare());
}

engine::Routine PrivacyPolicyLookWindow::Prepare() {
    // A routine first runs in the frame after it was started: that is the one frame's wait.
    _isPoliticsLoaded = true;
    _isPoliticsLoading = false;
    ShowState();
    if (!_remote || !PolicyText) co_return;
    const std::string remote = _remote->GetPrivacyText();
    if (remote != "base" && !remote.empty()) PolicyText->text = UnescapeText(remote);
    co_return;
}

void PrivacyPolicyLookWindow::ShowState() {
    if (_isPoliticsLoaded) {
        if (PolicyEnterText) PolicyEnterText->gameObject().SetActive(false);
        if (PolicyContainer) PolicyContainer->SetActive(true);
    } else {
        if (PolicyEnterText) PolicyEnterText->text = PrivacyLocalizator::GetTextValue("PrivacyPolicy.LostIntenetConnection");
        if (PolicyContainer) PolicyContainer->SetActive(false);
    }
    // Checked last so that loading wins over the branches above: with loaded false and loading
    // true, the connection text just set is replaced by the loading text and the container stays
    // hidden.
    if (_isPoliticsLoading) {
        if (PolicyEnterText) {
            PolicyEnterText->gameObject().SetActive(true);
            PolicyEnterText->text = PrivacyLocalizator::GetTextValue("PrivacyPolicy.Loading");
        }
        if (PolicyContainer) PolicyContainer->SetActive(false);
    }
}

void PrivacyPolicyLookWindow::CheckConnection() {
    if (!_isPoliticsLoaded) BeginPreparing();
}

void PrivacyPolicyLookWindow::DeniedPolicy() {
    try {
        GetEngine().prefs().DeleteKey(PrivacyPolicyApplyWindow::PrefsKeyAppear);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Privacy] cannot withdraw the acceptance: {}", e.what());
    }
    if (AppBehaviourAfterDenied == AppBehaviour::Reload)
        GetEngine().LoadSceneAsync("Policy");
    else
        GetEngine().Quit();
}

}  // namespace privacy
