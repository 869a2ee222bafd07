#pragma once
// The first-launch privacy window: the policy, an "I have read and accept" line, accept
// and decline. Either answer is stored, hides the window and moves on to NextScene.
#include "contracts/IRemote.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace privacy {

class PrivacyPolicyApplyWindow : public engine::Component {
public:
    static constexpr const char* PrefsKeyAppear = "PrivacyPolicyApplyWindow.Appear";
    static constexpr const char* PrefsKeyCancel = "PrivacyPolicyApplyWindow.Cancel";

    // Scene settings.
    engine::Ref<engine::GameObject> Apply;
    engine::Ref<engine::GameObject> Policy;
    engine::Ref<engine::GameObject> Check;
    engine::Ref<engine::Text> PolicyText;
    engine::Ref<engine::RectTransform> Window;
    engine::Ref<engine::Text> PolicyEnterText;
    engine::Ref<engine::Button> PolicyEnterTextButton;
    engine::Ref<engine::Button> ApplyButton;
    bool EnableWindowScaling = false;
    float ChangedSizeH = 0;
    float WindowY = 0;
    bool Test = false;
    bool LoadNextSceneOn = true;
    std::string NextScene;

    void Construct(std::shared_ptr<contracts::IRemote> remote) { _remote = std::move(remote); }

    void ApplyPolicy();
    void CancelPolicy();
    void CheckBoxChanged();
    void ChangeWindowSize();
    // Whether the player declined; logs "GetNonPersonilized True/False".
    static bool GetNonPersonilized(engine::IPrefs& prefs);
    // An answer, accept or decline, is stored.
    static bool IsAnswered(engine::IPrefs& prefs);

    void Awake() override;
    void OnEnable() override;

    bool isPoliticsLoaded() const { return _isPoliticsLoaded; }

private:
    engine::Routine AfterFirstFrame();
    void ShowReady();
    void ApplyRemoteText();
    void Answer(const char* key);

    bool _isPoliticsLoaded = false;
    bool _isPoliticsLoading = false;
    std::shared_ptr<contracts::IRemote> _remote;
};

}  // namespace privacy
