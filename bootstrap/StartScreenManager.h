#pragma once
// The start screen: the sound switch and its faces, the play, rate, second rate and
// more-games buttons, the entry gift behind the consent test, and the back key quitting
// the app. Main thread only.
#include "contracts/IRemote.h"
#include "entry_gift/IEntryGiftLogic.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class SoundManager;

class StartScreenManager : public engine::Component {
public:
    // Store key of the sound switch: 1 on (the default), 0 off.
    static const std::string SoundSaveKey;  // "Sound_SaveKey"

    // --- set in the scene ---
    // Builds the rating window under the given parent.
    std::function<void(engine::GameObject& parent)> RateWindow;
    // Builds the loading window under the given parent.
    std::function<void(engine::GameObject& parent)> LoadingWindow;
    std::string SoundOnSprt, SoundOffSprt;  // the sound button's faces
    engine::Ref<engine::Image> Sound;       // the sound button's picture

    void Construct(std::shared_ptr<entry_gift::IEntryGiftLogic> entryGiftLogic,
                   std::shared_ptr<contracts::ICmpManager> cmpManager);
    // Chooses the game text language from the device.
    void Awake() override;
    // Sound switch, then the entry gift (asynchronous).
    void Start() override;
    // The back key quits the app.
    void LateUpdate() override;

    void OnClick_Play();
    void OnClick_Rate();
    void OnClick_RateIOS();
    void OnClick_MoreGames();
    void OnClick_Sound();

private:
    engine::Routine StartAsync();
    void ShowSound(bool on);
    void PlayClick();
    // True while the current quest is `type` (the button then belongs to the quest).
    static bool QuestIs(int type);

    engine::Ref<SoundManager> _soundManager;
    std::shared_ptr<entry_gift::IEntryGiftLogic> _entryGiftLogic;
    std::shared_ptr<contracts::ICmpManager> _cmpManager;
};

}  // namespace game
