/*
 * Runs the accept-or-decline step: Awake either moves on to NextScene when an answer is already
 * stored or shows the window, and a routine then puts in the remote policy text. ApplyPolicy and
 * CancelPolicy both go through Answer, which writes 1 under the key it is given. IsAnswered
 * accepts either key, while GetNonPersonilized reads the decline key alone. Construct has to
 * supply the remote source before the routine runs, or the policy widget keeps the text it already
 * holds.
 */
#include "privacy/PrivacyPolicyApplyWindow.h"

#include "engine/core/Log.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/Unescape.h"

namespace privacy {

bool PrivacyPolicyApplyWindow::IsAnswered(engine::IPrefs& prefs) {
    return prefs.GetInt(PrefsKeyAppear, 0) == 1 || prefs.GetInt(PrefsKeyCancel, 0) == 1;
}

bool PrivacyPolicyApplyWindow::GetNonPersonilized(engine::IPrefs& prefs) {
    const bool declined = prefs.GetInt(PrefsKeyCancel, 0) == 1;
    engine::Log::Info(std::string("GetNonPersonilized ") + (declined ? "True" : "False"));
    return declined;
}

void PrivacyPolicyApplyWindow::Awake() {
    // With LoadNextSceneOn off, the window is set up even when an answer is stored; hiding it is
    // then left to OnEnable.
    if (LoadNextSceneOn && IsAnswered(GetEngine().prefs())) {
        if (!NextScene.empty()) GetEngine().LoadSceneAsync(NextScene);
        return;
    }
    _isPoliticsLoaded = true;
    _isPoliticsLoading = false;
    ShowReady();
    engine::Log::Info("Called");
    StartCoroutine(AfterFirstFrame());
}

void PrivacyPolicyApplyWindow::OnEnable() {
    if (!Test && IsAnswered(GetEngine().prefs())) gameObject().SetActive(false);
}

engine::Routine PrivacyPolicyApplyWindow::AfterFirstFrame() {
    // A routine first runs in the frame after it was started: that is the one frame's wait.
    _isPoliticsLoaded = true;
    _isPoliticsLoading = false;
    ShowReady();
    ApplyRemoteText();
    co_return;
}

void PrivacyPolicyApplyWindow::ShowReady() {
    if (PolicyEnterText) PolicyEnterText->text = PrivacyLocalizator::GetTextValue("PrivacyPolicy.PolicyText");
    if (PolicyEnterTextButton) PolicyEnterTextButton->interactable = true;
    if (Apply) Apply->SetActive(true);
    if (Policy) Policy->SetActive(true);
    if (Check) Check->SetActive(false);
    if (ApplyButton) ApplyButton->interactable = true;
}

void PrivacyPolicyApplyWindow::ApplyRemoteText() {
    if (!_remote || !PolicyText) return;
    const std::string remote = _remote->GetPrivacyText();
    // "base" and an empty string both count as no remote text, so the widget's own text stays.
    if (remote == "base" || remote.empty()) return;
    PolicyText->text = UnescapeText(remote);
}

void PrivacyPolicyApplyWindow::Answer(const char* key) {
    try {
        GetEngine().prefs().SetInt(key, 1);
    } catch (const std::exception& e) {
        // The game goes on; the window simply shows again at the next start.
        engine::Log::Errorf("[Privacy] cannot store {}: {}", key, e.what());
    }
    gameObject().SetActive(false);
    if (LoadNextSceneOn && !NextScene.empty()) GetEngine().LoadSceneAsync(NextScene);
}

void PrivacyPolicyApplyWindow::ApplyPolicy() { Answer(PrefsKeyAppear); }
void PrivacyPolicyApplyWindow::CancelPolicy() { Answer(PrefsKeyCancel); }

void PrivacyPolicyApplyWindow::CheckBoxChanged() {
    if (ApplyButton) ApplyButton->interactable = true;
}

void PrivacyPolicyApplyWindow::ChangeWindowSize() {
    if (!EnableWindowScaling || !Window) return;
    auto& w = *Window;
    // Keep the width the rect has now while the anchors move to the centre.
    const float width = w.Size().x;
    w.anchorMin = {0.5f, 0.5f};
    w.anchorMax = {0.5f, 0.5f};
    // With both anchors on one point, sizeDelta is the size itself: a rect 600 wide with
    // ChangedSizeH 400 becomes 600 by 400.
    w.sizeDelta = {width, ChangedSizeH};
    w.anchoredPosition.y = WindowY;
}

}  // namespace privacy
