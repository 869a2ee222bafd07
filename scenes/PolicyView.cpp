/*
 * Builds the privacy window and wires its widgets to PrivacyPolicyApplyWindow. The device locale
 * is set first, the first text lookup then settles the language, and that language decides the
 * policy body, the language tag of the texts and the side the lines start from. The window object
 * stays inactive while its parts are created and stored in the component's fields. From then on
 * the checkbox calls CheckBoxChanged and the two buttons call ApplyPolicy or CancelPolicy, while
 * PrivacyWindowControl receives the window object at the end.
 */
#include "scenes/PolicyView.h"

#include "engine/core/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "privacy/PersonolizedAdsCheck.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyPolicyApplyWindow.h"
#include "privacy/PrivacyWindowControl.h"
#include "scenes/PolicyScroll.h"
#include "scenes/SplashView.h"

namespace scenes {
namespace {

using privacy::PrivacyLocalizator;

const engine::Color kInk = engine::Color::Rgb(0x2b2140);
const engine::Color kPaper = engine::Color::Rgb(0xf7f3ff);
const engine::Color kAccent = engine::Color::Rgb(0x6d4aff);

engine::Text& Label(engine::GameObject& parent, const char* name, const std::string& text, float size,
                    engine::Color color, engine::Rect r, engine::TextAlign align, const std::string& lang) {
    auto& t = engine::AddLabel(parent, name, text, size, color, r);
    t.alignment = align;
    t.language = lang;
    return t;
}

// An 80 pixel box gets a 56 pixel mark, 12 in from each side. The mark ignores presses so that
// they land on the box, which is the toggle's target graphic; the mark is the graphic that shows
// the ticked state.
engine::Toggle& AddCheckBox(engine::GameObject& parent, const char* name, engine::Rect r) {
    auto& e = parent.GetEngine();
    auto& obj = e.CreateObject(name, &parent);
    engine::EnsureRectTransform(obj).SetRect(r.x, r.y, r.w, r.h);
    auto& box = obj.AddComponent<engine::Image>();
    box.color = engine::Color::Rgb(0xd9d2ee);
    box.cornerRadius = 12;
    auto& markObj = e.CreateObject("Checkmark", &obj);
    engine::EnsureRectTransform(markObj).Stretch(12, 12, 12, 12);
    auto& mark = markObj.AddComponent<engine::Image>();
    mark.color = kAccent;
    mark.cornerRadius = 6;
    mark.raycastTarget = false;
    auto& toggle = obj.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &box;
    toggle.graphic = &mark;
    return toggle;
}

}  // namespace

void BuildPolicyScene(engine::Engine& e) {
    // Has to come before the first GetTextValue, since that call picks the language.
    PrivacyLocalizator::SetDeviceLocale(e.device().locale());
    // The first text chooses the language; every widget then gets its font and direction.
    const std::string title = PrivacyLocalizator::GetTextValue("PrivacyPolicy.PolicyButton");
    // Read after the lookup above; read any earlier, it could still hold a language chosen before
    // the locale was known.
    const auto language = PrivacyLocalizator::activeLanguage;
    const std::string lang = PrivacyLocalizator::TextLanguage(language);
    const bool rtl = language == PrivacyLocalizator::Language::Arabic || language == PrivacyLocalizator::Language::Ivrit;
    // Arabic and Hebrew lines start at the right. This applies to the two sentences beside the
    // checkboxes; the heading and the note are centred.
    const auto lineAlign = rtl ? engine::TextAlign::MiddleRight : engine::TextAlign::MiddleLeft;
    auto text = [](const char* key) { return PrivacyLocalizator::GetTextValue(key); };

    RegisterSplashPictures(e);
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& sky = canvas.GetEngine().CreateObject("Background", &canvas);
    engine::EnsureRectTransform(sky).Stretch();
    sky.AddComponent<engine::Image>().picture = "splash/sky";

    // Kept inactive in the scene; the control below switches it on so its start-up runs.
    auto& windowObj = e.CreateObject("PrivacyWindow", &canvas);
    windowObj.SetActive(false);
    auto& windowRect = engine::EnsureRectTransform(windowObj);
    windowRect.SetRect(60, 140, 960, 1640);
    auto& panel = windowObj.AddComponent<engine::Image>();
    panel.color = kPaper;
    panel.cornerRadius = 36;
    auto& window = windowObj.AddComponent<privacy::PrivacyPolicyApplyWindow>();
    window.Window = &windowRect;
    // The scene to go on to is given by name, so this builder needs nothing from the splash scene
    // but its pictures.
    window.NextScene = "Splash";
    window.LoadNextSceneOn = true;

    auto& heading =
        Label(windowObj, "Title", "<b>" + title + "</b>", 60, kInk, {40, 36, 880, 90}, engine::TextAlign::MiddleCenter, lang);
    heading.bestFit = true;  // long titles shrink onto one line
    heading.minFontSize = 30;

    // The policy body in a scroll view.
    const auto policy = AddPolicyScroll(windowObj, "Policy", 1000, language, kInk);
    window.PolicyText = policy.body;
    window.Policy = policy.container;

    // Hidden while the policy is shown: the no-connection note.
    auto& check = e.CreateObject("Check", &windowObj);
    // Takes the same place as the policy container, (40, 150) and 880 by 1000, so one can stand in
    // for the other without moving the rest.
    engine::EnsureRectTransform(check).SetRect(40, 150, 880, 1000);
    Label(check, "Note", text("PrivacyPolicy.LostIntenetConnection"), 38, kInk, {0, 0, 880, 1000},
          engine::TextAlign::MiddleCenter, lang);
    window.Check = &check;

    // The accept area: the agreement line with its checkbox, the personalised-ads choice, the buttons.
    auto& apply = e.CreateObject("Apply", &windowObj);
    // Starts 20 pixels below the policy (150 + 1000 = 1150) and ends on the window's bottom edge:
    // 1170 + 470 = 1640.
    engine::EnsureRectTransform(apply).SetRect(0, 1170, 960, 470);
    window.Apply = &apply;

    auto& agree = AddCheckBox(apply, "AgreeCheck", {40, 10, 80, 80});
    // The agreement starts unticked. Notification is off so that the starting value is not taken
    // for the player's choice.
    agree.SetIsOn(false, /*notify=*/false);
    // `window` refers to a component on an object above this checkbox, not to a local object, so
    // the reference stays good after the builder returns.
    agree.onValueChanged.AddListener("CheckBoxChanged", [&window](bool) { window.CheckBoxChanged(); });
    // Created empty; the window component gets the text object through PolicyEnterText below.
    auto& enter = Label(apply, "PolicyEnterText", "", 34, kInk, {140, 0, 780, 100}, lineAlign, lang);
    enter.bestFit = true;  // long sentences shrink to their two lines
    enter.minFontSize = 22;
    window.PolicyEnterText = &enter;
    // The line itself is a button too: pressing the words ticks the box.
    auto& enterButton = enter.gameObject().AddComponent<engine::Button>();
    enter.raycastTarget = true;
    enterButton.targetGraphic = &enter;
    // Goes through the toggle rather than straight to the window, so the words and the box share
    // one state and one listener.
    enterButton.onClick.AddListener("ToggleAgreement", [&agree] { agree.SetIsOn(!agree.isOn()); });
    window.PolicyEnterTextButton = &enterButton;

    // Only languages that have the sentence get the personalised-ads choice.
    if (const std::string ads = text("PrivacyPolicy.PersonalAds"); !ads.empty()) {
        // The second row, 110 pixels below the first. Without the sentence neither the box nor its
        // component is created, and the buttons below keep their place.
        auto& adsBox = AddCheckBox(apply, "PersonalAdsCheck", {40, 120, 80, 80});
        auto& adsCheck = apply.AddComponent<privacy::PersonolizedAdsCheck>();
        adsCheck.CheckBox = &adsBox;
        adsBox.onValueChanged.AddListener("Change", [&adsCheck](bool) { adsCheck.Change(); });
        auto& adsText = Label(apply, "PersonalAdsText", ads, 34, kInk, {140, 110, 780, 100}, lineAlign, lang);
        adsText.bestFit = true;
        adsText.minFontSize = 22;
    }

    auto& accept = engine::AddLabelledButton(apply, "ApplyButton", {500, 250, 420, 130}, kAccent, 30,
                                             "<b>" + text("PrivacyPolicy.Apply") + "</b>", 44, engine::Color::White(),
                                             "ApplyPolicy", [&window] { window.ApplyPolicy(); });
    window.ApplyButton = &accept;
    // Starts disabled so that the policy cannot be accepted before the window component allows it.
    accept.interactable = false;  // the window makes it usable once ready
    std::string decline = text("PrivacyPolicy.Decline");
    if (decline.empty()) decline = "\xE2\x9C\x95";  // no word in this language: the cross
    engine::AddLabelledButton(apply, "DeclineButton", {40, 250, 420, 130}, engine::Color::Rgb(0xd9d2ee), 30, decline,
                              44, kInk, "CancelPolicy", [&window] { window.CancelPolicy(); });
    // The button labels were created without a language, so this pass tags them. The policy body
    // lies outside Apply and keeps the tag that AddPolicyScroll gave it.
    for (auto* t : apply.GetComponentsInChildren<engine::Text>(true)) t->language = lang;

    // The control sits beside the window, not inside it: on the inactive window object it could
    // not run to switch that object on. It is given the window after the fields above are filled.
    auto& control = e.CreateObject("PrivacyWindowControl", &canvas);
    control.AddComponent<privacy::PrivacyWindowControl>().PrivacyWindow = &windowObj;
}

}  // namespace scenes
