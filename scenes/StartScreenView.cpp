#include "scenes/StartScreenView.h"

#include "bootstrap/StartScreenManager.h"
#include "scenes/GameScene.h"
#include "scenes/PolicyViewerWindow.h"
#include "scenes/Look.h"
#include "scenes/SplashView.h"
#include "scenes/TaskPanelView.h"
#include "quests/Task_ClickEvent.h"
#include "privacy/PrivacyLocalizator.h"
#include "texts/Localizator.h"

#include "engine/core/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Widgets.h"

namespace scenes {
namespace {

constexpr const char* kSoundOn = "emoji:\xF0\x9F\x94\x8A";   // speaker with sound waves
constexpr const char* kSoundOff = "emoji:\xF0\x9F\x94\x87";  // muted speaker

// One word of the title: a text of its own, so each word can be tapped or rubbed.
engine::Text& AddTitleWord(engine::GameObject& parent, const char* name, std::string_view key, float y, float size,
                           engine::Color color) {
    auto& t = engine::AddLabel(parent, name, "<b>" + game::Localizator::GetTextValue(key) + "</b>", size, color,
                               engine::Rect{90, y, 900, size * 1.3f});
    t.raycastTarget = true;
    return t;
}

// A quest detector on `obj` that only counts on this screen.
game::Task_ClickEvent& Detector(engine::GameObject& obj, game::TaskType type) {
    auto& d = obj.AddComponent<game::Task_ClickEvent>();
    d.TaskType = type;
    d.progressI = 0;
    d.StartScreenOnly = true;
    return d;
}

// A tap on `obj` reports its detector's progress.
void TapReports(engine::GameObject& obj, game::Task_ClickEvent& d) {
    auto* button = obj.GetComponent<engine::Button>();
    if (!button) button = &obj.AddComponent<engine::Button>();
    button->onClick.AddListener("onClick_Progress", [dp = &d] { dp->onClick_Progress(); });
}

}  // namespace

void BuildStartScreen(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    // The screen's texts are read while it is built, so the language comes first.
    game::Localizator::activeLanguage = game::Localizator::LanguageForDevice(e.device().language());
    AddSceneServices(e);
    RegisterSplashPictures(e);
    auto& canvas = AddCanvas(e, "bg/start");

    auto& title = e.CreateObject("Title", &canvas);
    engine::EnsureRectTransform(title).Stretch();
    auto& hand = AddTitleWord(title, "Logo1", game::Localizator::HandWordKey, 250, 150, palette::Gold);
    AddTitleWord(title, "Logo2", "logo2", 445, 80, engine::Color::Rgb(0xe9ddff));
    auto& portalWord = AddTitleWord(title, "Logo3", game::Localizator::PortalWordKey, 545, 150, engine::Color::Rgb(0x7dd3fc));
    // Rubbing the hand word: every stroke over it reports.
    auto& palm = Detector(hand.gameObject(), game::TaskType::Click_WordPalm);
    hand.gameObject().AddComponent<engine::EventTrigger>().AddListener(
        engine::EventTriggerType::Drag, "onClick_Progress", [dp = &palm](engine::PointerEventData&) { dp->onClick_Progress(); });
    // Knocking on the portal word seven times.
    auto& knock = Detector(portalWord.gameObject(), game::TaskType::Click_WordPortal);
    knock.useCounter = true;
    TapReports(portalWord.gameObject(), knock);

    // The twin of the play screen's blue portal.
    auto& portal = AddPicture(canvas, "BluePortal", "portal/blue", {340, 780, 400, 400});
    portal.raycastTarget = true;
    TapReports(portal.gameObject(), Detector(portal.gameObject(), game::TaskType::Click_BackBluePortal));
    AddPicture(canvas, "Hand", "emoji:\xF0\x9F\x96\x90", {470, 900, 140, 140});  // raised hand

    auto& managerObject = e.CreateObject("StartScreenManager", &canvas);
    engine::EnsureRectTransform(managerObject).Stretch();
    auto& manager = managerObject.AddComponent<game::StartScreenManager>();
    manager.SoundOnSprt = kSoundOn;
    manager.SoundOffSprt = kSoundOff;
    manager.LoadingWindow = [](engine::GameObject& parent) { AddLoadingWindow(parent); };
    manager.RateWindow = [](engine::GameObject& parent) { BuildRateWindow(parent); };
    game::StartScreenManager* m = &manager;

    AddButton(canvas, "PlayButton", {240, 1230, 600, 180}, palette::Play,
              game::Localizator::GetTextValue("PlayBtn"), 84, "OnClick_Play", [m] { m->OnClick_Play(); });
    auto& rate = AddButton(canvas, "RateButton", {80, 1470, 440, 140}, palette::Orange,
                           game::Localizator::GetTextValue("Rate"), 60, "OnClick_Rate", [m] { m->OnClick_Rate(); });
    TapReports(rate.gameObject(), Detector(rate.gameObject(), game::TaskType::Click_RateGames));
    auto& more = AddButton(canvas, "MoreGamesButton", {560, 1470, 440, 140}, palette::Violet,
                           game::Localizator::GetTextValue("MoreGames"), 54, "OnClick_MoreGames",
                           [m] { m->OnClick_MoreGames(); });
    TapReports(more.gameObject(), Detector(more.gameObject(), game::TaskType::Click_MoreGames));
    // Clear of the top-left corner, where the remote test switch takes the first seconds' presses.
    auto& rateIOS = AddIconButton(canvas, "RateIOSButton", {650, 70, 170, 170}, palette::Orange, "\xE2\xAD\x90",  // star
                                  "OnClick_RateIOS", [m] { m->OnClick_RateIOS(); });
    TapReports(rateIOS.gameObject(), Detector(rateIOS.gameObject(), game::TaskType::Click_RateGames));

    auto& sound = AddButton(canvas, "SoundButton", {850, 70, 170, 170}, palette::Blue, "", 10, "OnClick_Sound",
                            [m] { m->OnClick_Sound(); });
    if (auto* img = sound.gameObject().GetComponent<engine::Image>()) img->cornerRadius = 85;
    if (auto* shadow = canvas.Child("SoundButtonShadow"))
        if (auto* img = shadow->GetComponent<engine::Image>()) img->cornerRadius = 85;
    auto& face = AddPicture(sound.gameObject(), "Sound", kSoundOn, {21, 21, 128, 128});
    manager.Sound = face;

    // The privacy policy can be read again (and withdrawn) from here.
    AddButton(canvas, "PrivacyButton", {190, 1635, 700, 100}, palette::Violet,
              privacy::PrivacyLocalizator::GetTextValue("PrivacyPolicy.PolicyButton"), 36, "OpenPolicyViewer",
              [&e] { OpenPolicyViewer(e); });

    AddQuietQuests(canvas);
    AddQuestButton(canvas, 60, 1040);
    AddTasklessWindow(canvas);
}

}  // namespace scenes
