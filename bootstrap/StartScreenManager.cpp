/*
 * Sets up the start screen in Awake and a coroutine, then reacts to its buttons and the back key.
 * The sound switch lives in the preferences under SoundSaveKey, the key the splash reads too, and
 * ShowSound turns it into volume and button picture. The coroutine looks up the sound manager
 * before its first wait, so clicks can use it while the entry gift is still being prepared.
 * Leaving for the game goes through the ad bridge when one is live.
 */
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

void StartScreenManager::Construct(std::shared_ptr<entry_gift::IEntryGiftLogic> entryGiftLogic,
                                   std::shared_ptr<contracts::ICmpManager> cmpManager) {
    _entryGiftLogic = std::move(entryGiftLogic);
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

    if (!_entryGiftLogic) co_return;
    auto prepare = _entryGiftLogic->Prepare();
    // Anything thrown by the preparation ends the coroutine here; the screen goes on without the
    // gift.
    try {
        co_await prepare;
    } catch (const std::exception& e) {
        engine::Log::Errorf("[StartScreen] the entry gift could not be prepared: {}", e.what());
        co_return;
    } catch (...) {
        engine::Log::Error("[StartScreen] the entry gift could not be prepared");
        co_return;
    }
    // With a consent form to offer, the gift waits for another start.
    if (_cmpManager && _cmpManager->IsFormAvailable()) co_return;
    _entryGiftLogic->Enter([] { engine::Log::Info("Exit _entryGiftLogic"); });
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
    // Silent when no sound manager was found in the scene.
    if (auto* sound = _soundManager.get()) sound->PlaySound(SoundManager::ChooseSound::Click);
}

bool StartScreenManager::QuestIs(int type) {
    auto* tm = TaskManager::Instance();
    // The chain stops at a missing manager or task and gives false, so the button then acts as
    // usual.
    return tm && tm->currentTask() && static_cast<int>(tm->currentTask()->taskType()) == type;
}

void StartScreenManager::OnClick_Play() {
    if (LoadingWindow) LoadingWindow(gameObject());
    // The bridge loads the scene after the advert; without a bridge the load is started here, so
    // Play does not depend on one.
    if (auto* ads = Ads::Instance.get()) {
        ads->ShowInterstitialAndLoadScene("Game");
    } else {
        engine::Log::Warning("[StartScreen] no ad bridge; loading the play screen straight away");
        GetEngine().LoadSceneAsync("Game");
    }
    PlayClick();
}

void StartScreenManager::OnClick_Rate() {
    // During the rating quest the handler leaves before the window and the click sound.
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
    // The new state is the opposite of the stored one: with nothing stored the read gives 1, so
    // the first click means off and writes 0.
    const bool on = prefs.GetInt(SoundSaveKey, 1) == 0;
    try {
        prefs.SetInt(SoundSaveKey, on ? 1 : 0);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[StartScreen] \"{}\" could not be stored: {}", SoundSaveKey, e.what());
    }
    // Reached after a failed store too, so the switch still answers the click.
    ShowSound(on);
    if (auto* face = Sound.get()) face->SetNativeSize();
}

}  // namespace game
