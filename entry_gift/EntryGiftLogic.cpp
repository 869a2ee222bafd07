/*
 * Runs the gift from preparation to exit: Prepare creates the window and wires its button, Enter
 * opens it and keeps the caller's callback, and the button press stores the gift as received,
 * closes the window and runs that callback. Prepare must have finished before Enter, or Enter goes
 * straight to the callback.
 */
#include "entry_gift/EntryGiftLogic.h"

#include "engine/core/Log.h"
#include "portal/SoundManager.h"

namespace entry_gift {

EntryGiftLogic::EntryGiftLogic(std::shared_ptr<IEntryGiftFactory> entryGiftFactory,
                               std::shared_ptr<contracts::IAnalytics> analytics, engine::Engine& engine)
    : _entryGiftFactory(std::move(entryGiftFactory)), _analytics(std::move(analytics)), _engine(engine) {}

bool EntryGiftLogic::IsAchieved() const { return _engine.prefs().GetInt(AchievedKey, 0) == 1; }

void EntryGiftLogic::SetIsAchieved(bool value) {
    // A failed write is only logged, so the press that led here still closes the window.
    try {
        _engine.prefs().SetInt(AchievedKey, value ? 1 : 0);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[EntryGift] cannot store {}: {}", AchievedKey, e.what());
    }
}

engine::Task<void> EntryGiftLogic::Prepare() {
    if (IsAchieved()) co_return;
    auto creating = _entryGiftFactory->CreateWindow();
    engine::Ref<IGiftView> view = co_await creating;
    _giftView = view;
    view->SetupView([this] { ClickExit(); });
}

void EntryGiftLogic::Enter(std::function<void()> onExit) {
    if (IsAchieved()) {
        if (onExit) onExit();
        return;
    }
    if (!_giftView) {
        // Prepare did not make a window (it failed, or its scene is gone): nothing to open.
        engine::Log::Warning("[EntryGift] Enter without a prepared window");
        if (onExit) onExit();
        return;
    }
    _onExit = std::move(onExit);
    _giftView->Open();
}

void EntryGiftLogic::ClickExit() {
    // Stored before the window closes, so a later Prepare makes no window and a later Enter exits
    // at once.
    SetIsAchieved(true);
    if (auto* sound = _engine.FindObjectOfType<game::SoundManager>()) sound->PlaySound(game::SoundManager::ChooseSound::Click);
    if (!_giftView) return;
    _giftView->Close([this] {
        _entryGiftFactory->ClearWindow();
        _giftView.Reset();
        _analytics->Send("btn_accept_gift", false);
        // The member is emptied before the call, so a callback that enters again can store a new
        // one without losing it.
        if (auto onExit = std::move(_onExit)) {
            _onExit = nullptr;
            onExit();
        }
    });
}

}  // namespace entry_gift
