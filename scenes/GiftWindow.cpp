/*
 * Builds the gift window on demand. RegisterGiftWindow stores a factory for a UITemplate that
 * holds the address of BuildGiftWindow, so registering creates no window objects; they appear when
 * the builder is called with an engine and a parent. The root carries the GiftWindowView, and the
 * button is handed over through its CloseButton field without a listener, so the gift logic has to
 * bind one.
 */
#include "scenes/GiftWindow.h"

#include "engine/core/AssetLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "entry_gift/EntryGiftFactory.h"
#include "entry_gift/GiftWindowView.h"
#include "entry_gift/UITemplate.h"
#include "texts/Localizator.h"

namespace scenes {
namespace {

// A dimmed screen with a card: the title, a wrapped present, the "Get" button.
engine::GameObject& BuildGiftWindow(engine::Engine& e, engine::GameObject* parent) {
    auto& root = e.CreateObject("FirstEnterGiftWindow", parent);
    engine::EnsureRectTransform(root).Stretch();
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.05f, 0.02f, 0.12f, 0.72f};  // also keeps presses off the screen below
    auto& view = root.AddComponent<entry_gift::GiftWindowView>();

    auto& card = e.CreateObject("Card", &root);
    // The root stretches with its parent, while the card has fixed pixels: 120 + 840 + 120 fills a
    // width of 1080.
    engine::EnsureRectTransform(card).SetRect(120, 520, 840, 880);
    auto& face = card.AddComponent<engine::Image>();
    face.color = engine::Color::Rgb(0xf7f3ff);
    face.cornerRadius = 40;
    // The card's face and the present ignore presses, which leaves the button as the card's own
    // press target.
    face.raycastTarget = false;

    engine::AddLabel(card, "Title", "<b>" + game::Localizator::GetTextValue("EntryGift.Title") + "</b>", 72,
                     engine::Color::Rgb(0x2b2140), engine::Rect{40, 50, 760, 110});
    auto& present = e.CreateObject("Present", &card);
    engine::EnsureRectTransform(present).SetRect(270, 200, 300, 300);
    auto& picture = present.AddComponent<engine::Image>();
    picture.picture = "emoji:\xF0\x9F\x8E\x81";  // wrapped present
    picture.raycastTarget = false;
    view.CloseButton = &engine::AddLabelledButton(card, "GetButton", {170, 620, 500, 170}, engine::Color::Rgb(0x6d4aff),
                                                  40, "<b>" + game::Localizator::GetTextValue("EntryGift.Get") + "</b>", 64,
                                                  engine::Color::White(), "ShowGift", [] {});
    // The button's real listener is bound by the gift logic; the placeholder goes.
    view.CloseButton->onClick.RemoveAllListeners();
    return root;
}

}  // namespace

void RegisterGiftWindow(engine::Engine& engine) {
    // The lambda captures nothing, so it may run long after this function has returned.
    engine.assets().Register<entry_gift::UITemplate>(entry_gift::EntryGiftFactory::WindowAddress, [] {
        return std::make_shared<entry_gift::UITemplate>(entry_gift::UITemplate{&BuildGiftWindow});
    });
}

}  // namespace scenes
