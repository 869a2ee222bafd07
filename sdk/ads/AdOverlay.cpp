/*
 * Builds the object trees for a full-screen advert and for a banner strip, each under its own root
 * canvas. The constructors create everything, and the destructors destroy the root again, so an
 * overlay is on screen exactly as long as its C++ owner keeps it. Neither class holds a timer: the
 * owner pushes the remaining seconds in, and a press on the close control only calls back out.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <cmath>

namespace sdk {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject& OverlayRoot(engine::Engine& engine, const std::string& name) {
    GameObject& root = engine.CreateObject(name);
    root.AddComponent<engine::Canvas>().sortingOrder = kOverlaySortingOrder;
    // Without this a scene change could take the canvas away while its owner still counts the
    // advert as showing.
    engine.DontDestroyOnLoad(root);
    return root;
}

// The null test covers a root that is already gone, and the reset makes a second call do nothing.
void Remove(engine::Engine& engine, engine::Ref<GameObject>& root) {
    if (auto* obj = root.get()) engine.Destroy(*obj);
    root.Reset();
}
}  // namespace

FullScreenOverlay::FullScreenOverlay(engine::Engine& engine, const std::string& networkName, AdFormat format,
                                     const std::string& adUnitId, std::function<void()> onClose)
    : _engine(engine) {
    GameObject& root = OverlayRoot(engine, "Ad Overlay");
    _root = &root;

    GameObject& background = engine.CreateObject("Background", &root);
    engine::EnsureRectTransform(background).Stretch();
    background.AddComponent<engine::Image>().color =
        Color::Rgb(0x14161c, 0.97f);  // swallows presses meant for the game

    auto& title = engine::AddLabel(background, "Title",
                          format == AdFormat::Rewarded ? "Rewarded video" : "Advertisement", 72, Color::White());
    engine::EnsureRectTransform(title.gameObject()).SetRect(90, 700, 900, 120);
    auto& source = engine::AddLabel(background, "Source", networkName + " - " + adUnitId, 36, Color::Rgb(0xb0b4c0));
    engine::EnsureRectTransform(source.gameObject()).SetRect(90, 830, 900, 80);
    // Only a rewarded advert gets this label; for other formats _countdown stays empty, and
    // SetSecondsLeft returns at its first test.
    if (format == AdFormat::Rewarded) {
        auto& countdown = engine::AddLabel(background, "Countdown", "", 48, Color::Rgb(0xffd54a));
        engine::EnsureRectTransform(countdown.gameObject()).SetRect(90, 960, 900, 90);
        _countdown = &countdown.gameObject();
    }

    // Pressing the control does not remove the overlay. It stays until the owner destroys this
    // object, normally in response to onClose, which may also be empty.
    auto& close = engine::AddLabelledButton(background, "Close", {}, Color::Rgb(0xe8e8ee), 70, "X", 64,
                                            Color::Rgb(0x202228), "CloseAd", [fn = std::move(onClose)] {
                                                if (fn) fn();
                                            });
    // Anchor {1, 0} is the top right corner, as y runs downwards, and the offset {-40, 40} moves
    // the control inwards from it.
    engine::EnsureRectTransform(close.gameObject()).SetAnchored({1, 0}, {-40, 40}, {140, 140});
}

FullScreenOverlay::~FullScreenOverlay() { Remove(_engine, _root); }

void FullScreenOverlay::SetSecondsLeft(double seconds) {
    auto* obj = _countdown.get();
    if (!obj) return;
    auto* text = obj->GetComponent<engine::Text>();
    if (!text) return;
    // Rounding up keeps the text from ending early: 4.2 s left reads 5, 0.1 s reads 1, and only 0
    // or less gives 0.
    const int whole = seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds));
    // The text is touched only when the whole second changes, so frequent calls cost little.
    // _shownSeconds starts at -1, which the clamped value never equals, so the first call always
    // writes.
    if (whole == _shownSeconds) return;
    _shownSeconds = whole;
    text->text = whole > 0 ? "Reward in " + std::to_string(whole) + " s" : "Reward earned";
}

BannerStrip::BannerStrip(engine::Engine& engine, const std::string& networkName, const std::string& adUnitId,
                         float widthPx, float heightPx, AdPosition position)
    : _engine(engine) {
    GameObject& root = OverlayRoot(engine, "Ad Banner");
    _root = &root;
    GameObject& strip = engine.CreateObject("Strip", &root);
    const bool bottom = position == AdPosition::Bottom;
    // The y anchor picks the edge, 1 for the bottom and 0 for the top, while x 0.5 centres the
    // strip.
    engine::EnsureRectTransform(strip).SetAnchored({0.5f, bottom ? 1.0f : 0.0f}, {0, 0}, {widthPx, heightPx});
    strip.AddComponent<engine::Image>().color = Color::Rgb(0xf2f2f5);
    auto& label = engine::AddLabel(strip, "Label", "Ad - " + networkName + " - " + adUnitId, 30, Color::Rgb(0x404450));
    engine::EnsureRectTransform(label.gameObject()).Stretch();
}

BannerStrip::~BannerStrip() { Remove(_engine, _root); }

}  // namespace sdk
