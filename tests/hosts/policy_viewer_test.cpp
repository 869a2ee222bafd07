// The policy viewer window as the start screen opens it.
#include "scenes/PolicyViewerWindow.h"

#include "contracts/Dummies.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyPolicyApplyWindow.h"

#include <gtest/gtest.h>

// Opens the viewer over a small start scene and steps the engine by hand, one frame at a time, to
// see the loading text give way to the policy. The first window is left through the denied button,
// which removes the stored key and leads to the Policy scene; a second one, opened after returning
// to Start, is left through the close button.
TEST(PolicyViewerWindow, ShowsThePolicyAfterLoadingClosesAndWithdraws) {
    privacy::PrivacyLocalizator::ResetChoice();
    engine::Engine engine;
    engine.container().BindInstance<contracts::IRemote>(std::make_shared<contracts::RemoteDummy>());
    engine.RegisterScene("Start", [](engine::Engine& e) { e.CreateObject("Canvas").AddComponent<engine::Canvas>(); });
    engine.RegisterScene("Policy", [](engine::Engine& e) { e.CreateObject("PolicyRoot"); });
    engine.LoadSceneNow("Start");
    // Stored beforehand so that its removal by the denied button can be seen.
    engine.prefs().SetInt(privacy::PrivacyPolicyApplyWindow::PrefsKeyAppear, 1);

    auto& viewer = scenes::OpenPolicyViewer(engine);
    EXPECT_EQ(viewer.parent(), engine.Find("Canvas"));
    engine.Frame(1.0 / 60);
    auto* status = viewer.FindChild("Card/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetComponent<engine::Text>()->text, "Loading...");
    EXPECT_FALSE(viewer.FindChild("Card/PolicyContainer")->activeSelf());
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(viewer.FindChild("Card/PolicyContainer")->activeSelf());
    EXPECT_FALSE(status->activeSelf());

    // The key is gone as soon as the click returns, while the scene change is checked only after
    // another frame.
    viewer.FindChild("Card/DeniedButton")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(engine.prefs().HasKey(privacy::PrivacyPolicyApplyWindow::PrefsKeyAppear));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.activeScene(), "Policy");

    engine.LoadSceneAsync("Start");
    engine.Frame(1.0 / 60);
    auto& again = scenes::OpenPolicyViewer(engine);
    // The Ref turns false once the object is destroyed, whereas the plain reference must not be
    // used after that frame.
    engine::Ref<engine::GameObject> ref(&again);
    again.FindChild("Card/CloseButton")->GetComponent<engine::Button>()->Click();
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(ref);  // closed and gone
    privacy::PrivacyLocalizator::ResetChoice();
}
