#include "bootstrap/StartScreenManager.h"

#include "bootstrap/Ads.h"
#include "portal/SoundManager.h"
#include "quests/TaskManager.h"
#include "texts/Localizator.h"

#include "engine/core/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace game {

const std::string StartScreenManager::SoundSaveKey = "Sound_SaveKey";

void StartScreenManager::Construct(std::shared_ptr<contracts::ICmpManager> cmpManager) {
    _cmpManager = std::move(cmpManager);
}

void StartScreenManager::Awake() {
    Localizator::activeLanguage = Localizator::LanguageForDevice(GetEngine().device().language());
}

void StartScreenManager::Start() { StartCoroutine(StartAsync()); }

engine::Routine StartScreenManager::StartAsync() {
    auto& engine = GetEngine();
    _soundManager = engine.FindObjectOfType<SoundManager>();
    ShowSound(engine.prefs().GetInt(SoundSaveKey, 1) != 0);

    // SEAM: the entry gift. Until its logic exists the stand-by gift offers nothing;
    // its Prepare() is awaited here and Enter(onExit) follows when no consent form is
    // available, with an exit that only logs "Exit _entryGiftLogic".
    const bool formAvailable = _cmpManager && _cmpManager->IsFormAvailable();
    if (formAvailable)
        engine::Log::Info("[StartScreen] a consent form is available; the entry gift is not offered here");
    else
        engine::Log::Info("[StartScreen] entry gift: the stand-by gift offers nothing");
    co_return;
}

void StartScreenManager::LateUpdate() {
    if (GetEngine().input().GetKeyDown(engine::KeyCode::Escape)) {
        engine::Log::Info("[StartScreen] back key: quitting");
        GetEngine().Quit();
    }
}

void StartScreenManager::ShowSound(bool on) {
    GetEngine().audio().SetVolume(on ? 1.0f : 0.0f);
    if (auto* face = Sound.get()) face->picture = on ? SoundOnSprt : SoundOffSprt;
}

void StartScreenManager::PlayClick() {
    if (auto* sound = _soundManager.get()) sound->PlaySound(SoundManager::ChooseSound::Click);
}

bool StartScreenManager::QuestIs(int type) {
    auto* tm = TaskManager::instance.get();
    return tm && tm->currentTask() && static_cast<int>(tm->currentTask()->taskType()) == type;
}

void StartScreenManager::OnClick_Play() {
    if (LoadingWindow) LoadingWindow(gameObject());
    if (auto* ads = Ads::Instance.get()) {
        ads->ShowInterstitialAndLoadScene("Game");
    } else {
        engine::Log::Warning("[StartScreen] no ad bridge; loading the play screen straight away");
        GetEngine().LoadSceneAsync("Game");
    }
    PlayClick();
}

void StartScreenManager::OnClick_Rate() {
    if (QuestIs(static_cast<int>(TaskType::Click_RateGames))) return;
    if (auto* canvas = GetEngine().Find("Canvas"); canvas && RateWindow)
        RateWindow(*canvas);
    else
        engine::Log::Warning("[StartScreen] no canvas or rating window template; the rating window is not shown");
    PlayClick();
}

void StartScreenManager::OnClick_RateIOS() {
    if (QuestIs(static_cast<int>(TaskType::Click_RateGames))) return;
    PlayClick();
}

void StartScreenManager::OnClick_MoreGames() {
    if (QuestIs(static_cast<int>(TaskType::Click_MoreGames))) return;
    PlayClick();
}

void StartScreenManager::OnClick_Sound() {
    auto& prefs = GetEngine().prefs();
    const bool on = prefs.GetInt(SoundSaveKey, 1) == 0;
    try {
        prefs.SetInt(SoundSaveKey, on ? 1 : 0);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[StartScreen] \"{}\" could not be stored: {}", SoundSaveKey, e.what());
    }
    ShowSound(on);
    if (auto* face = Sound.get()) face->SetNativeSize();
}

}  // namespace game
