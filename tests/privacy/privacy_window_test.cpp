/*
 * Runs the policy windows, the advert choice and the policy layout helpers in a small engine with
 * a scripted remote text. PolicyWorld builds the scene in which the control switches the accept
 * window on; the window then stores the answer in the preferences and moves on to the next scene.
 * Frames are stepped by hand, because texts, scene changes and sizes arrive after a known number
 * of them. The language choice is static, so the fixtures that look texts up reset it. Objects
 * built by hand are kept inactive until their fields are set when the code under test reads them
 * on activation.
 */
#include "privacy/PersonolizedAdsCheck.h"
#include "privacy/PolicyLayout.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyPolicyApplyWindow.h"
#include "privacy/PrivacyPolicyLookWindow.h"
#include "privacy/PrivacyWindowControl.h"
#include "support/game/fakes.h"

#include "contracts/Dummies.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using privacy::PrivacyPolicyApplyWindow;

namespace {

// One step at 60 frames a second; the frame counts below that stand for a time are worked out from
// it.
constexpr double kFrame = 1.0 / 60;

// A remote whose policy text each test can set. The default "base" is the word that tells the
// windows to keep their built-in text.
class TextRemote : public gametest::RecordingRemote {
public:
    TextRemote() : RecordingRemote(std::make_shared<gametest::Journal>()) {}
    std::string text = "base";
    std::string GetPrivacyText() override { return text; }
};

// A policy scene like the game's: the window kept inactive and switched on by its control,
// moving on to "Next".
struct PolicyWorld {
    // The remote is bound before a scene loads, so the components built there can find it. The
    // scene builder captures this, so the world has to stay where it was created while its engine
    // is in use.
    PolicyWorld() {
        privacy::PrivacyLocalizator::ResetChoice();
        privacy::PrivacyLocalizator::SetDeviceLocale("en");
        engine.container().BindInstance<contracts::IRemote>(remote);
        engine.RegisterScene("Policy", [this](engine::Engine& e) { Build(e); });
        engine.RegisterScene("Next", [](engine::Engine& e) { e.CreateObject("NextRoot"); });
    }
    // Drops the language chosen during the test, which would otherwise outlive the engine.
    ~PolicyWorld() { privacy::PrivacyLocalizator::ResetChoice(); }

    // Runs on each load of "Policy", so every pass gets a new window with the current nextScene
    // and test values.
    void Build(engine::Engine& e) {
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& obj = e.CreateObject("Window", &canvas);
        // The window is off while its fields are filled in; the control created last is what turns
        // it on.
        obj.SetActive(false);
        auto& w = obj.AddComponent<PrivacyPolicyApplyWindow>();
        w.NextScene = nextScene;
        w.Test = test;
        auto& body = e.CreateObject("Body", &obj).AddComponent<engine::Text>();
        body.text = "Built-in policy";
        w.PolicyText = &body;
        w.PolicyEnterText = &e.CreateObject("Enter", &obj).AddComponent<engine::Text>();
        auto& apply = e.CreateObject("ApplyButton", &obj).AddComponent<engine::Button>();
        // Starts disabled so that a test can tell the window itself enables the button.
        apply.interactable = false;
        w.ApplyButton = &apply;
        auto& check = e.CreateObject("Check", &obj);
        w.Check = &check;
        w.Window = &engine::EnsureRectTransform(obj);
        e.CreateObject("Control").AddComponent<privacy::PrivacyWindowControl>().PrivacyWindow = &obj;
    }
    // Looks the window up afresh on each call, because a pointer kept across a scene load would
    // dangle. It gives nullptr in "Next", which has no Canvas.
    PrivacyPolicyApplyWindow* Window() {
        auto* o = engine.Find("Canvas");
        if (!o || !o->FindChild("Window")) return nullptr;
        return o->FindChild("Window")->GetComponent<PrivacyPolicyApplyWindow>();
    }
    // A missing window counts as not shown, so this also works after the scene has moved on.
    bool Shown() {
        auto* w = Window();
        return w && w->gameObject().activeInHierarchy();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    // Member initialisers run before the constructor body, so the remote exists when it is bound.
    // nextScene and test are read only while the scene is built, so they must be set before the
    // load.
    engine::Engine engine;
    std::shared_ptr<TextRemote> remote = std::make_shared<TextRemote>();
    std::string nextScene = "Next";
    bool test = false;
};

}  // namespace

// The window has to be usable straight from the load, before a frame has run; only the remote text
// needs frames.
TEST(PrivacyPolicyApplyWindow, AFreshInstallShowsAReadyWindowInTheDeviceLanguage) {
    PolicyWorld world;
    world.engine.device().SetLanguage("de");
    privacy::PrivacyLocalizator::SetDeviceLocale("de");
    world.engine.LoadSceneNow("Policy");
    ASSERT_TRUE(world.Shown());
    auto* w = world.Window();
    EXPECT_EQ(w->PolicyEnterText->text, "Ich habe die <i><b>Datenschutzerklärung</b></i> gelesen und akzeptiere sie");
    EXPECT_TRUE(w->ApplyButton->interactable);  // usable at once
    EXPECT_FALSE(w->Check->activeSelf());
    // Two frames give the remote text time to arrive, so an unchanged body means "base" was
    // ignored and not merely late.
    world.Frames(2);
    EXPECT_EQ(w->PolicyText->text, "Built-in policy");  // the remote says "base"
}

// Each answer gets its own world and so its own preferences, which keeps the first answer from
// hiding the second window.
TEST(PrivacyPolicyApplyWindow, AcceptAndDeclineStoreTheAnswerAndMoveOn) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        PolicyWorld world;
        world.engine.LoadSceneNow("Policy");
        world.Frames(1);
        accept ? world.Window()->ApplyPolicy() : world.Window()->CancelPolicy();
        // The window closes inside the call itself, while the scene change needs one more frame.
        EXPECT_FALSE(world.Shown());
        world.Frames(1);
        EXPECT_EQ(world.engine.activeScene(), "Next");
        auto& prefs = world.engine.prefs();
        // Exactly one of the two keys is set. Accepting gives appear 1 and cancel 0, declining the
        // reverse, and the non-personalised flag follows the declined answer.
        EXPECT_EQ(prefs.GetInt(PrivacyPolicyApplyWindow::PrefsKeyAppear, 0), accept ? 1 : 0);
        EXPECT_EQ(prefs.GetInt(PrivacyPolicyApplyWindow::PrefsKeyCancel, 0), accept ? 0 : 1);
        EXPECT_EQ(PrivacyPolicyApplyWindow::GetNonPersonilized(prefs), !accept);

        // The next pass through the scene goes straight on.
        world.engine.LoadSceneAsync("Policy");
        // The first frame completes the load of "Policy", where the stored answer keeps the window
        // hidden; the second carries on to "Next".
        world.Frames(1);
        EXPECT_EQ(world.engine.activeScene(), "Policy");
        EXPECT_FALSE(world.Shown());
        world.Frames(1);
        EXPECT_EQ(world.engine.activeScene(), "Next");
    }
}

TEST(PrivacyPolicyApplyWindow, TestModeShowsItAfterAnAnswerAndNoNextSceneStaysPut) {
    PolicyWorld world;
    // With this stored answer the window would normally stay hidden; the test flag overrides it.
    world.engine.prefs().SetInt(PrivacyPolicyApplyWindow::PrefsKeyAppear, 1);
    world.test = true;
    world.nextScene = "";
    world.engine.LoadSceneNow("Policy");
    world.Frames(1);
    EXPECT_TRUE(world.Shown());
    world.Window()->CancelPolicy();
    // Two frames are enough for a scene change to happen, so still being in "Policy" shows that an
    // empty NextScene starts none. The answer is stored all the same.
    world.Frames(2);
    EXPECT_FALSE(world.Shown());
    EXPECT_EQ(world.engine.activeScene(), "Policy");
    EXPECT_EQ(world.engine.prefs().GetInt(PrivacyPolicyApplyWindow::PrefsKeyCancel, 0), 1);
}

TEST(PrivacyPolicyApplyWindow, ARemoteTextReplacesTheBodyUnescapedAfterAFrame) {
    // The doubled backslash puts a backslash and an n into the remote text, as two characters,
    // which the window must turn into a line break. "\x4" has one hex digit too few, so that text
    // is shown as it came.
    struct Case {
        const char* remote;
        const char* shown;
    } cases[] = {{"First line\\nSecond line", "First line\nSecond line"},
                 {"", "Built-in policy"},
                 {"base", "Built-in policy"},
                 {"Broken \\x4", "Broken \\x4"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.remote);
        PolicyWorld world;
        world.remote->text = c.remote;
        world.engine.LoadSceneNow("Policy");
        // The load alone leaves the body as built, because the replacement comes from a routine
        // that runs in later frames.
        EXPECT_EQ(world.Window()->PolicyText->text, "Built-in policy");
        world.Frames(2);
        EXPECT_EQ(world.Window()->PolicyText->text, c.shown);
    }
}

TEST(PrivacyPolicyApplyWindow, ChangeWindowSizeCentresTheWindowKeepingItsWidth) {
    PolicyWorld world;
    world.engine.LoadSceneNow("Policy");
    auto* w = world.Window();
    // The starting rectangle is 960 by 1640 and off centre, so a change of anchors, height or
    // position is visible.
    w->Window->SetRect(60, 140, 960, 1640);
    w->ChangedSizeH = 1200;
    w->WindowY = 80;
    w->ChangeWindowSize();  // scaling off: nothing
    EXPECT_EQ(w->Window->sizeDelta.y, 1640);
    w->EnableWindowScaling = true;
    w->ChangeWindowSize();
    EXPECT_EQ(w->Window->anchorMin, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(w->Window->anchorMax, (engine::Vec2{0.5f, 0.5f}));
    // Only the height is replaced, 1640 by ChangedSizeH = 1200; the width of 960 is kept although
    // the anchors moved to the centre.
    EXPECT_EQ(w->Window->sizeDelta, (engine::Vec2{960, 1200}));
    EXPECT_EQ(w->Window->anchoredPosition.y, 80);
}

namespace {
// Counts the reloads asked for without loading an advert.
struct CountingBanner : contracts::BannerDummy {
    int requests = 0;
    void RequestBanner() override { ++requests; }
};
// Keeps the flag of each request, so the test checks both how many there were and that none was
// made as a splash advert.
struct CountingInterstitial : contracts::InterstitialDummy {
    std::vector<bool> requests;
    void RequestInterstitial(bool isSplash) override { requests.push_back(isSplash); }
};
}  // namespace

TEST(PersonolizedAdsCheck, PressedTwiceReturnsToAllowedAndReloadsTheAdvertsEachTime) {
    engine::Engine engine;
    auto ads = std::make_shared<contracts::AdsDummy>();
    auto banner = std::make_shared<CountingBanner>();
    auto interstitial = std::make_shared<CountingInterstitial>();
    // Both adverts are put in place before the service is bound, so the first press finds
    // something to reload.
    ads->SetBanner(banner);
    ads->SetCurrentInterstitial(interstitial);
    engine.container().BindInstance<contracts::IAdsService>(ads);
    auto& obj = engine.CreateObject("Ads");
    auto& toggle = obj.AddComponent<engine::Toggle>();
    // Starts off without notifying, the opposite of what the missing key means, so finding it on
    // later proves the component set it.
    toggle.SetIsOn(false, false);
    obj.SetActive(false);
    auto& check = obj.AddComponent<privacy::PersonolizedAdsCheck>();
    check.CheckBox = &toggle;
    obj.SetActive(true);
    EXPECT_TRUE(toggle.isOn());  // absent reads as "0": allowed

    // Each press flips the stored string, from absent to "1" and then to "0", and asks both
    // adverts for a new load. Two presses therefore make two banner requests and two interstitial
    // requests.
    check.Change();
    EXPECT_EQ(engine.prefs().GetString(privacy::PersonolizedAdsCheck::NonPersonKey), "1");
    check.Change();
    EXPECT_EQ(engine.prefs().GetString(privacy::PersonolizedAdsCheck::NonPersonKey), "0");
    EXPECT_EQ(banner->requests, 2);
    EXPECT_EQ(interstitial->requests, (std::vector<bool>{false, false}));

    ads->SetBanner(nullptr);  // advertising not up yet: the choice is still stored
    check.Change();
    EXPECT_EQ(engine.prefs().GetString(privacy::PersonolizedAdsCheck::NonPersonKey), "1");
}

// The viewer takes two frames: Start puts up the loading text with the container hidden, then its
// routine fills the body and swaps the two.
TEST(PrivacyPolicyLookWindow, ShowsLoadingForOneFrameThenThePolicy) {
    engine::Engine engine;
    privacy::PrivacyLocalizator::ResetChoice();
    auto remote = std::make_shared<TextRemote>();
    // Holds a backslash and a t; the body must end up with a real tab.
    remote->text = "Remote\\tpolicy";
    engine.container().BindInstance<contracts::IRemote>(remote);
    auto& root = engine.CreateObject("Viewer");
    auto& container = engine.CreateObject("Container", &root);
    auto& body = engine.CreateObject("Body", &container).AddComponent<engine::Text>();
    auto& status = engine.CreateObject("Status", &root).AddComponent<engine::Text>();
    auto& viewer = root.AddComponent<privacy::PrivacyPolicyLookWindow>();
    viewer.PolicyContainer = &container;
    viewer.PolicyText = &body;
    viewer.PolicyEnterText = &status;
    engine.Frame(kFrame);  // Start
    EXPECT_EQ(status.text, "Loading...");
    EXPECT_FALSE(container.activeSelf());
    engine.Frame(kFrame);  // the routine's first run
    EXPECT_TRUE(container.activeSelf());
    EXPECT_FALSE(status.gameObject().activeSelf());
    EXPECT_EQ(body.text, "Remote\tpolicy");
    privacy::PrivacyLocalizator::ResetChoice();
}

// Each behaviour begins in "Next" with a stored acceptance, so a return to "Policy" can only come
// from the withdrawal.
TEST(PrivacyPolicyLookWindow, WithdrawalForgetsTheAcceptanceOnlyAndReloadsOrQuits) {
    for (auto behaviour : {privacy::PrivacyPolicyLookWindow::AppBehaviour::Reload,
                           privacy::PrivacyPolicyLookWindow::AppBehaviour::Quit}) {
        PolicyWorld world;
        world.engine.prefs().SetInt(PrivacyPolicyApplyWindow::PrefsKeyAppear, 1);
        world.engine.LoadSceneNow("Next");
        auto& viewer = world.engine.CreateObject("Viewer").AddComponent<privacy::PrivacyPolicyLookWindow>();
        viewer.AppBehaviourAfterDenied = behaviour;
        world.Frames(1);
        viewer.DeniedPolicy();
        // The key is removed, not set to 0, so a later pass through the policy scene finds no
        // acceptance.
        EXPECT_FALSE(world.engine.prefs().HasKey(PrivacyPolicyApplyWindow::PrefsKeyAppear));
        world.Frames(2);
        if (behaviour == privacy::PrivacyPolicyLookWindow::AppBehaviour::Reload) {
            EXPECT_EQ(world.engine.activeScene(), "Policy");
            // The reloaded scene shows the window again, since neither answer is stored any more.
            EXPECT_TRUE(world.Shown());
        } else {
            EXPECT_TRUE(world.engine.quitRequested());
        }
    }
    // A player who declined earlier stays declined: the window keeps out of the way.
    PolicyWorld world;
    // Both keys are set so that the withdrawal has an acceptance to remove while the earlier
    // refusal stays behind.
    world.engine.prefs().SetInt(PrivacyPolicyApplyWindow::PrefsKeyCancel, 1);
    world.engine.prefs().SetInt(PrivacyPolicyApplyWindow::PrefsKeyAppear, 1);
    world.engine.LoadSceneNow("Next");
    auto& viewer = world.engine.CreateObject("Viewer").AddComponent<privacy::PrivacyPolicyLookWindow>();
    world.Frames(1);
    viewer.DeniedPolicy();
    world.Frames(1);
    EXPECT_EQ(world.engine.prefs().GetInt(PrivacyPolicyApplyWindow::PrefsKeyCancel, 0), 1);
    EXPECT_FALSE(world.Shown());
}

// CallResizeStarts makes the content as tall as the text plus the panel and lifts the text by half
// the panel; CallResize leaves the panel out. The content's position is half its height in both,
// so its top edge stays in place while the height changes.
TEST(PolicyLayout, ResizeArithmetic) {
    engine::Engine engine;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& content = engine::EnsureRectTransform(engine.CreateObject("Content", &canvas));
    auto& textObj = engine.CreateObject("Text", &content.gameObject());
    auto& textRect = engine::EnsureRectTransform(textObj);
    textRect.SetRect(0, 0, 800, 10);
    auto& text = textObj.AddComponent<engine::Text>();
    text.fontSize = 40;
    text.text = "one line";
    auto& panel = engine::EnsureRectTransform(engine.CreateObject("Checks", &canvas));
    panel.SetRect(0, 0, 800, 200);
    auto& resize = canvas.AddComponent<privacy::TextComponentResize>();
    resize.TextComponent = &text;
    resize.Content = &content;
    resize.ChecksPanel = &panel;

    const float h = text.PreferredHeight();
    ASSERT_GT(h, 0);
    resize.CallResizeStarts();
    EXPECT_FLOAT_EQ(content.sizeDelta.y, h + 200);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.5f * (h + 200));  // y grows downwards here
    // Half of the 200 panel, upwards, so the text fills the upper part and leaves the lower 200
    // for the panel.
    EXPECT_FLOAT_EQ(textRect.anchoredPosition.y, -100);
    resize.CallResize();
    EXPECT_FLOAT_EQ(content.sizeDelta.y, h);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.5f * h);
    EXPECT_FLOAT_EQ(textRect.anchoredPosition.y, 0);

    // 900 + 200: a text that needs 900 units over a 200 panel.
    text.text = std::string("line\n") + "line\nline\nline\nline\nline\nline\nline\nline\nline";
    const float tall = text.PreferredHeight();
    // Stretches the spacing until the text needs 900 whatever the font's own line height is: a
    // text of 450, for example, would get a spacing of 2.
    text.lineSpacing = 900 / tall;
    ASSERT_NEAR(text.PreferredHeight(), 900, 0.5);
    resize.CallResizeStarts();
    // 900 + 200 = 1100 and half of that is 550. The text offset is again -100, since it depends on
    // the panel and not on the text.
    EXPECT_NEAR(content.sizeDelta.y, 1100, 0.5);
    EXPECT_NEAR(content.anchoredPosition.y, 550, 0.5);
    EXPECT_FLOAT_EQ(textRect.anchoredPosition.y, -100);
}

// The component takes its size from the target after a delay, so the test looks just before and
// just after 0.2 s.
TEST(PolicyLayout, ContentResizeSizesToTheTargetAfterAFifthOfASecondAndScrollsToTheTop) {
    engine::Engine engine;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& target = engine::EnsureRectTransform(engine.CreateObject("Target", &canvas));
    target.sizeDelta = {700, 1300};
    auto& obj = engine.CreateObject("Sized", &canvas);
    auto& own = engine::EnsureRectTransform(obj);
    own.sizeDelta = {10, 10};
    auto& scrollObj = engine.CreateObject("Scroll", &canvas);
    engine::EnsureRectTransform(scrollObj).SetRect(0, 0, 700, 500);
    auto& scroll = scrollObj.AddComponent<engine::ScrollRect>();
    auto& content = engine::EnsureRectTransform(engine.CreateObject("Content", &scrollObj));
    // Starts scrolled away from the top by 400, so the final scroll position has to come from the
    // resize.
    content.SetRect(0, -400, 700, 1300);
    scroll.content = &content;
    obj.SetActive(false);
    auto& resize = obj.AddComponent<privacy::ContentResize>();
    resize.Target = &target;
    resize.Scroll = &scroll;
    obj.SetActive(true);
    // 11 frames are about 0.183 s, short of the delay; the two that follow bring it to about 0.217
    // s, past it.
    for (int i = 0; i < 11; ++i) engine.Frame(kFrame);
    EXPECT_EQ(own.sizeDelta, (engine::Vec2{10, 10}));
    for (int i = 0; i < 2; ++i) engine.Frame(kFrame);
    EXPECT_EQ(own.sizeDelta, (engine::Vec2{700, 1300}));  // no bottom panel: the target alone
    // Half of the target's height of 1300, which puts its top edge at the top of its parent.
    EXPECT_FLOAT_EQ(target.anchoredPosition.y, 650);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
}

TEST(SetPolicyText, PutsTheRemoteTextUnescapedUnlessItSaysBase) {
    // Unlike the two windows, this component takes an empty remote text literally and clears the
    // widget; only "base" keeps the built-in text.
    struct Case {
        const char* remote;
        const char* shown;
    } cases[] = {{"base", "Built-in"}, {"", ""}, {"One\\nTwo", "One\nTwo"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.remote);
        engine::Engine engine;
        auto remote = std::make_shared<TextRemote>();
        remote->text = c.remote;
        engine.container().BindInstance<contracts::IRemote>(remote);
        auto& obj = engine.CreateObject("Policy");
        obj.SetActive(false);
        auto& text = obj.AddComponent<engine::Text>();
        text.text = "Built-in";
        obj.AddComponent<privacy::SetPolicyText>().PolicyComponent = &text;
        // Activation alone applies the text, so the check follows without a frame.
        obj.SetActive(true);
        EXPECT_EQ(text.text, c.shown);
    }
    privacy::SetPolicyText unset;  // no widget: nothing to do, nothing breaks
    TextRemote remote;
    unset.SetText(&remote);
    unset.SetText(nullptr);
}

TEST(PrivacyPolicyLookWindow, AnEmptyRemoteTextKeepsTheBuiltInPolicy) {
    engine::Engine engine;
    auto remote = std::make_shared<TextRemote>();
    remote->text = "";
    engine.container().BindInstance<contracts::IRemote>(remote);
    // The viewer gets neither a container nor a status text here, so this also covers those fields
    // being left unset.
    auto& root = engine.CreateObject("Viewer");
    auto& body = engine.CreateObject("Body", &root).AddComponent<engine::Text>();
    body.text = "Built-in";
    auto& viewer = root.AddComponent<privacy::PrivacyPolicyLookWindow>();
    viewer.PolicyText = &body;
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    // Loading counts as finished even when the remote had nothing to show, so code waiting on this
    // flag is not held up.
    EXPECT_TRUE(viewer.isPoliticsLoaded());
    EXPECT_EQ(body.text, "Built-in");
    privacy::PrivacyLocalizator::ResetChoice();
}
