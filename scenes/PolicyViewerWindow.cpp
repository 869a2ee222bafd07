/*
 * Opens the policy viewer over the current screen and returns its root. The title lookup comes
 * first because it settles the language used for the tags and the policy body. The widgets are
 * built under a card, then handed to PrivacyPolicyLookWindow on the root: the scroll view, its
 * text and the status line. Withdrawal goes through that component, while the close button
 * destroys the root itself, and the whole viewer with it.
 */
#include "scenes/PolicyViewerWindow.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyPolicyLookWindow.h"
#include "scenes/PolicyScroll.h"

namespace scenes {

engine::GameObject& OpenPolicyViewer(engine::Engine& e) {
    using privacy::PrivacyLocalizator;
    const std::string title = PrivacyLocalizator::GetTextValue("PrivacyPolicy.PolicyButton");
    const auto language = PrivacyLocalizator::activeLanguage;
    const std::string lang = PrivacyLocalizator::TextLanguage(language);
    const engine::Color ink = engine::Color::Rgb(0x2b2140);

    engine::Engine::BuildScope scope(e);
    auto& root = e.CreateObject("PolicyViewer", e.Find("Canvas"));
    engine::EnsureRectTransform(root).Stretch();
    root.AddComponent<engine::Image>().color = {0.05f, 0.02f, 0.12f, 0.72f};  // keeps presses off the screen below

    auto& card = e.CreateObject("Card", &root);
    engine::EnsureRectTransform(card).SetRect(60, 140, 960, 1600);  // clear of the banner
    auto& face = card.AddComponent<engine::Image>();
    face.color = engine::Color::Rgb(0xf7f3ff);
    face.cornerRadius = 36;
    auto& heading = engine::AddLabel(card, "Title", "<b>" + title + "</b>", 60, ink, engine::Rect{40, 36, 880, 90});
    heading.language = lang;
    heading.bestFit = true;  // long titles ("Политика конфиденциальности") shrink onto one line
    heading.minFontSize = 30;

    auto& status = engine::AddLabel(card, "Status", "", 40, ink, engine::Rect{40, 600, 880, 200});
    status.language = lang;

    // Ends at 150 + 1200 = 1350, which leaves 50 pixels above the buttons at 1400.
    const auto policy = AddPolicyScroll(card, "PolicyContainer", 1200, language, ink);

    auto& viewer = root.AddComponent<privacy::PrivacyPolicyLookWindow>();
    viewer.PolicyContainer = policy.container;
    viewer.PolicyText = policy.body;
    viewer.PolicyEnterText = &status;
    viewer.AppBehaviourAfterDenied = privacy::PrivacyPolicyLookWindow::AppBehaviour::Reload;

    std::string decline = PrivacyLocalizator::GetTextValue("PrivacyPolicy.Decline");
    if (decline.empty()) decline = "\xE2\x9C\x95";  // no word in this language: the cross
    engine::AddLabelledButton(card, "DeniedButton", {40, 1400, 420, 130}, engine::Color::Rgb(0xd9d2ee), 30, decline, 44,
                              ink, "DeniedPolicy", [&viewer] { viewer.DeniedPolicy(); });
    // The close button keeps a checked reference instead of a plain pointer, so a press after the
    // viewer has gone does nothing.
    engine::Ref<engine::GameObject> self(&root);
    engine::AddLabelledButton(card, "CloseButton", {500, 1400, 420, 130}, engine::Color::Rgb(0x6d4aff), 30, "\xE2\x9C\x95", 48,
                              engine::Color::White(), "ClosePolicyViewer", [self, &e] {
                                  if (self) e.Destroy(*self);
                              });
    for (auto* t : card.GetComponentsInChildren<engine::Text>(true))
        if (t != policy.body) t->language = lang;
    return root;
}

}  // namespace scenes
