// The consent manager and the consent button against the consent SDK's stand-in and the
// mediation adapters' records.
#include "AdsTestKit.h"
#include "ads/consent/CmpManager.h"
#include "ads/consent/ConsentButton.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "sdk/ads/MediationAdapters.h"
#include "sdk/consent/ConsentSdk.h"

#include <gtest/gtest.h>

using adstest::World;

namespace {

// The response delay is 0 so that the SDK's answers arrive within the few frames each test runs.
nlohmann::json ConsentSettings(bool formAvailable, bool required) {
    return {{"FormAvailable", formAvailable}, {"ConsentRequired", required}, {"ResponseDelaySeconds", 0}};
}

// The consent values the networks were told, in order (one per SetConsentForAds).
std::vector<bool> ConsentsPassed(World& world) {
    // Of the calls made in one round, only AppLovin's bears the name "SetHasUserConsent", so each
    // round adds one entry although several networks are told. The value is recorded as text,
    // hence the comparison with "True".
    std::vector<bool> out;
    for (auto& call : world.engine.Get<sdk::MediationAdapters>().calls())
        if (call.operation == "SetHasUserConsent") out.push_back(call.value == "True");
    return out;
}

// One path through the consent flow. An empty answer means that no form is expected to wait for
// the player, so the test taps nothing; passed and logged are compared whole, so an extra or
// missing entry fails the case.
struct FlowCase {
    std::string name;
    nlohmann::json settings;
    std::optional<bool> answer;  // the player's choice when the form shows
    std::vector<bool> passed;
    std::vector<std::string> logged;
    bool errorLogged;
};

TEST(CmpManager, EveryFlowEndsOnceAndTellsTheNetworksWhatItKnows) {
    // Takes the settings by value, so the shared "required" record stays unchanged from one case
    // to the next.
    auto with = [](nlohmann::json s, const char* key) {
        s[key] = true;
        return s;
    };
    const auto required = ConsentSettings(true, true);
    // How far a flow gets decides what the networks hear. A failed update or form load stops
    // before anything is passed on, so passed is empty. A form that fails to show comes later: the
    // networks have already been told false, so passed is {false}, and the error is logged as
    // well.
    const std::vector<FlowCase> cases = {
        {"no form for this player", ConsentSettings(false, true), std::nullopt, {}, {}, false},
        {"a form, consent not required",
         ConsentSettings(true, false),
         std::nullopt,
         {true},
         {"[Consent] Has Consent"},
         false},
        {"required, then consent given",
         required,
         true,
         {false, true},
         {"[Consent] Dont Have Consent", "[Consent] Has Consent"},
         false},
        {"required, then consent refused",
         required,
         false,
         {false, true},
         {"[Consent] Dont Have Consent", "[Consent] Has Consent"},
         false},
        {"the update fails", with(required, "UpdateFails"), std::nullopt, {}, {}, true},
        {"the form fails to load", with(required, "LoadFormFails"), std::nullopt, {}, {}, true},
        {"the form fails to show",
         with(required, "ShowFormFails"),
         std::nullopt,
         {false},
         {"[Consent] Dont Have Consent"},
         true},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps the stored consent, the recorded calls and the settings of
        // one flow out of the next.
        World world;
        world.engine.resources().Put("Consent Settings", c.settings);
        auto& sdk = world.engine.Get<sdk::ConsentSdk>();
        // Capturing starts before the manager exists, so every line it writes during the flow is
        // seen.
        engine::LogCapture log;
        ads::CmpManager cmp(world.engine);
        int ends = 0;
        cmp.Request([&] { ++ends; });
        world.Frames(4);
        if (c.answer) {
            ASSERT_TRUE(sdk.formShowing());
            EXPECT_EQ(ends, 0) << "the flow waits for the player";
            EXPECT_EQ(ConsentsPassed(world), std::vector<bool>{false}) << "told before the form shows";
            // Taps the form's own button by name, "Consent" for true and "NoConsent" for false.
            // The assertion stops the case if the button cannot be tapped.
            ASSERT_TRUE(world.Tap(*c.answer ? "Consent" : "NoConsent"));
            world.Frames(4);
            // Both sides are optionals, so an answer that was never stored would not pass for a
            // stored refusal.
            EXPECT_EQ(sdk.storedConsent(), c.answer);
        }
        EXPECT_FALSE(sdk.formShowing());
        // Holds on the failure paths too: a caller that waits for the flow to end is released
        // exactly once, whatever went wrong.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ConsentsPassed(world), c.passed);
        std::vector<std::string> consentLines;
        bool error = false;
        for (auto& line : log.Lines()) {
            // rfind with position 0 can match only at the start of the text, so this is a prefix
            // test.
            if (line.text.rfind("[Consent]", 0) == 0) consentLines.push_back(line.text);
            // Once set, the flag stays set: one error-level line with "Consent error 2" anywhere
            // in the log is enough.
            error = error ||
                    (line.level == engine::LogLevel::Error && line.text.find("Consent error 2") != std::string::npos);
        }
        EXPECT_EQ(consentLines, c.logged);
        EXPECT_EQ(error, c.errorLogged);
        ASSERT_TRUE(sdk.lastParameters());
        EXPECT_FALSE(sdk.lastParameters()->tagForUnderAgeOfConsent);
    }
}

TEST(CmpManager, EachNetworkIsToldInItsOwnTermsAndOrder) {
    using Call = sdk::AdapterCall;
    World world;
    world.engine.resources().Put("Consent Settings", ConsentSettings(true, true));
    ads::CmpManager cmp(world.engine);
    // A null callback is allowed; the networks are told all the same.
    cmp.Request(nullptr);
    world.Frames(4);
    // The comparison covers the network, the operation, the key, the value and the order. The "do
    // not sell" value is the opposite of the consent, so consent False goes with do_not_sell True,
    // and Pangle takes "0" and "1" in place of words.
    const std::vector<Call> refused = {{"AppLovin", "SetHasUserConsent", "", "False"},
                                       {"AppLovin", "SetDoNotSell", "", "True"},
                                       {"ironSource", "SetConsent", "", "False"},
                                       {"ironSource", "SetMetaData", "do_not_sell", "True"},
                                       {"EngineVendorAds", "SetConsentMetaData", "gdpr.consent", "False"},
                                       {"EngineVendorAds", "SetConsentMetaData", "privacy.consent", "False"},
                                       {"Pangle", "SetGdprConsent", "", "0"},
                                       {"Pangle", "SetDoNotSell", "", "1"}};
    EXPECT_EQ(world.engine.Get<sdk::MediationAdapters>().calls(), refused);
    // Dropping the first round leaves just the calls made after the answer for the second
    // comparison.
    world.engine.Get<sdk::MediationAdapters>().ClearCalls();
    world.engine.Get<sdk::ConsentSdk>().Answer(true);
    world.Frames(4);
    const std::vector<Call> given = {{"AppLovin", "SetHasUserConsent", "", "True"},
                                     {"AppLovin", "SetDoNotSell", "", "False"},
                                     {"ironSource", "SetConsent", "", "True"},
                                     {"ironSource", "SetMetaData", "do_not_sell", "False"},
                                     {"EngineVendorAds", "SetConsentMetaData", "gdpr.consent", "True"},
                                     {"EngineVendorAds", "SetConsentMetaData", "privacy.consent", "True"},
                                     {"Pangle", "SetGdprConsent", "", "1"},
                                     {"Pangle", "SetDoNotSell", "", "0"}};
    EXPECT_EQ(world.engine.Get<sdk::MediationAdapters>().calls(), given);
}

class ConsentButtonTest : public ::testing::Test {
protected:
    engine::GameObject& MakeButton(World& world, std::shared_ptr<ads::CmpManager> cmp) {
        // An ICmpManager bound earlier is kept, and the cmp argument is then ignored; binding
        // comes first so that the manager is in the container before the button component is
        // added.
        if (!world.engine.container().IsBound<contracts::ICmpManager>())
            world.engine.container().BindInstance<contracts::ICmpManager>(cmp);
        auto& canvas = world.engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& obj = world.engine.CreateObject("Consent Button", &canvas);
        engine::EnsureRectTransform(obj).SetRect(100, 1600, 400, 120);
        obj.AddComponent<engine::Image>();
        obj.AddComponent<engine::Button>();
        obj.AddComponent<ads::ConsentButton>();
        return obj;
    }
};

TEST_F(ConsentButtonTest, IsHiddenForPlayersWithoutAConsentForm) {
    World world;
    world.engine.resources().Put("Consent Settings", ConsentSettings(false, false));
    auto cmp = std::make_shared<ads::CmpManager>(world.engine);
    // The consent flow runs before the button is made, so it is already known that this player has
    // no form when the button appears.
    cmp->Request(nullptr);
    world.Frames(3);
    auto& button = MakeButton(world, cmp);
    world.Frames(2);
    // The button switches its own game object off; nothing in the test does it.
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(ConsentButtonTest, ResetsTheStoredConsentAndRunsTheFormAgain) {
    World world;
    world.engine.resources().Put("Consent Settings", ConsentSettings(true, true));
    auto& sdk = world.engine.Get<sdk::ConsentSdk>();
    auto cmp = std::make_shared<ads::CmpManager>(world.engine);
    cmp->Request(nullptr);
    world.Frames(3);
    ASSERT_TRUE(world.Tap("NoConsent"));
    world.Frames(4);
    ASSERT_EQ(sdk.storedConsent(), false);
    // A refusal also counts as an obtained answer, so the button stays visible and the player can
    // change the choice.
    ASSERT_EQ(sdk.GetConsentStatus(), sdk::ConsentStatus::Obtained);

    auto& button = MakeButton(world, cmp);
    world.Frames(2);
    ASSERT_TRUE(button.activeSelf());
    // Started after the first flow, so that flow's lines do not count towards the single
    // "[Consent] Applied" expected at the end.
    engine::LogCapture log;
    ASSERT_TRUE(world.Tap(ads::ConsentButton::Operation));
    // Checked before any frame has run, so the reset happens within the tap and does not wait for
    // the new form.
    EXPECT_EQ(sdk.storedConsent(), std::nullopt) << "reset at once";
    world.Frames(4);
    ASSERT_TRUE(sdk.formShowing()) << "consent is required again";
    // The line must not appear while the form is still open; it comes once, after the player has
    // answered.
    EXPECT_FALSE(log.Contains("[Consent] Applied"));
    ASSERT_TRUE(world.Tap("Consent"));
    world.Frames(4);
    EXPECT_EQ(sdk.storedConsent(), true);
    EXPECT_EQ(log.Count("[Consent] Applied"), 1u);
}

}  // namespace
