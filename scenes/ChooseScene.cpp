/*
 * Builds the booster choice screen and connects it to its ChooseManager. Three cards, a timer, a
 * play button and an ad offer are laid out by fixed rectangles; their buttons call the manager,
 * and the manager receives the objects it needs later. Which booster is open or chosen is not
 * decided here.
 */
#include "scenes/ChooseScene.h"

#include "portal/ChooseManager.h"
#include "scenes/GameScene.h"
#include "scenes/Look.h"
#include "texts/Localizator.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace scenes {
namespace {

// Indexed by the card number, as is the capacity table below, so both need an entry for each of
// the three cards.
const char* const kBoosterIcons[] = {
    "\xF0\x9F\x94\x8B",                                  // one battery
    "\xF0\x9F\x94\x8B\xF0\x9F\x94\x8B",                  // two
    "\xE2\x9A\xA1",                                      // high voltage
};
const char* const kCapacity[] = {"5", "10", "15"};

}  // namespace

void BuildChooseScene(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    AddSceneServices(e);
    auto& canvas = AddCanvas(e, "bg/game");
    auto& root = e.CreateObject("ChooseScreen", &canvas);
    engine::EnsureRectTransform(root).Stretch();
    auto& m = root.AddComponent<game::ChooseManager>();
    // The click handlers copy this pointer. The manager sits on the root that also holds the
    // buttons, so it must stay there for as long as they can be pressed.
    game::ChooseManager* mp = &m;

    AddIconButton(root, "BackButton", {50, 70, 150, 150}, palette::Violet, "\xE2\xAC\x85\xEF\xB8\x8F",  // left arrow
                  "OnClick_Back", [mp] { mp->OnClick_Back(); });
    engine::AddLabel(root, "Title", "<b>\xE2\x9A\xA1</b>", 120, palette::Gold, engine::Rect{390, 70, 300, 160});

    for (int i = 0; i < 3; ++i) {
        // The cards start at 330, 710 and 1090; with a height of 320 they leave gaps of 60, and
        // the last one ends at 1410, above the timer.
        const float y = 330 + i * 380.0f;
        auto& card = AddButton(root, "Booster" + std::to_string(i), {140, y, 800, 320},
                               i == 0 ? palette::Blue : i == 1 ? palette::Violet : palette::Orange, "", 10,
                               "OnClick_ChooseEnergyBooster(" + std::to_string(i) + ")",
                               [mp, i] { mp->OnClick_ChooseEnergyBooster(i); });
        auto& obj = card.gameObject();
        // The middle card's picture holds two symbols and gets a width of 260 instead of 200.
        AddPicture(obj, "Icon", std::string("emoji:") + kBoosterIcons[i], {40, 60, i == 1 ? 260.0f : 200.0f, 200});
        // The card number completes the text key, so card 2 asks for "EnergyBooster2".
        engine::AddLabel(obj, "Name", "<b>" + game::Localizator::GetTextValue("EnergyBooster" + std::to_string(i)) + "</b>",
                         54, engine::Color::White(), engine::Rect{280, 50, 400, 130});
        engine::AddLabel(obj, "Capacity", std::string("\xE2\x9A\xA1 ") + kCapacity[i], 64, palette::Gold,
                         engine::Rect{280, 190, 400, 90});
        auto& check = AddPicture(obj, "Check", "emoji:\xE2\x9C\x85", {690, -30, 130, 130});  // check mark
        auto& lock = AddPicture(obj, "Lock", "emoji:\xF0\x9F\x94\x92", {690, -30, 130, 130});  // lock
        // Both lists are filled in card order, so index i in either one belongs to booster i.
        m.Chekers.push_back(check.gameObject());
        m.Locks.push_back(lock.gameObject());
        // The check mark shares the lock's rectangle and starts hidden; the lock is left as it was
        // created.
        check.gameObject().SetActive(false);
    }
    // The countdown to the maximum booster, under its card.
    auto& timer = engine::AddLabel(root, "Timer", "", 48, palette::Gold, engine::Rect{140, 1480, 800, 70});
    // A child of the timer, placed relative to it: 48 above 1480 puts it at 1432, just below the
    // last card.
    engine::AddLabel(timer.gameObject(), "OpenTo", game::Localizator::GetTextValue("open_to"), 36,
                     engine::Color::Rgb(0xe9ddff), engine::Rect{0, -48, 800, 48});
    m.timer = timer;

    AddButton(root, "PlayButton", {290, 1590, 500, 150}, palette::Play, game::Localizator::GetTextValue("PlayBtn"), 70,
              "OnClick_Play", [mp] { mp->OnClick_Play(); });

    auto& offer = AddWindow(root, "ADSWindow", {110, 620, 860, 640});
    // Used without a null test, so AddWindow has to give the window a child with exactly this
    // name.
    auto& panel = *offer.Child("Panel");
    AddText(panel, "Question", "<b>" + game::Localizator::GetTextValue("OpenBooster") + "</b>", 56, {60, 60, 740, 300});
    // Yes spans 80 to 410 and No 450 to 780, which leaves 80 free on both sides of the 860 wide
    // window.
    AddButton(panel, "Yes", {80, 460, 330, 120}, palette::Play, game::Localizator::GetTextValue("yes"), 56,
              "OnClick_YesShowADS", [mp] { mp->OnClick_YesShowADS(); });
    AddButton(panel, "No", {450, 460, 330, 120}, palette::Red, game::Localizator::GetTextValue("no"), 56,
              "OnClick_CloseADSWindow", [mp] { mp->OnClick_CloseADSWindow(); });
    m.ADSWindow = offer;
    // Nothing is built yet: the manager gets a function that makes the loading window under the
    // parent it is given.
    m.LoadingWindow = [](engine::GameObject& parent) { AddLoadingWindow(parent); };
}

}  // namespace scenes
