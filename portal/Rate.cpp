/*
 * Turns a tap on a star into a feedback page, a finished quest step or a trip to the store. A low
 * rating only swaps windows, and its report waits until OnClick_Send is called. A high one starts
 * a coroutine that waits, tries the store page and then calls OnClick_Send itself. Both routes
 * share the last tapped star and the stored rated flag.
 */
#include "portal/Rate.h"

#include "portal/SoundManager.h"
#include "quests/TaskManager.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

const std::string Rate::PlayerRatedSaveKey = "PlayerRatedSaveKey";

StoreSettings StoreSettings::Load(engine::Engine& engine) {
    // Without the record both addresses stay empty, which OpenStorePage treats as a page that
    // cannot be opened.
    StoreSettings s;
    auto record = engine.resources().LoadJson(RecordName);
    if (!record) {
        engine::Log::Warningf("[Rate] no \"{}\" record; the store page cannot be opened", RecordName);
        return s;
    }
    engine::ReadField(*record, "StorePage", s.StorePage, RecordName, "[Rate] ");
    engine::ReadField(*record, "FeedbackAddress", s.FeedbackAddress, RecordName, "[Rate] ");
    return s;
}

void Rate::Construct(std::shared_ptr<contracts::IAnalytics> analytics) { _analytics = std::move(analytics); }

void Rate::Start() { _soundManager = GetEngine().FindObjectOfType<SoundManager>(); }

void Rate::PlayClick() {
    if (auto* sound = _soundManager.get()) sound->PlaySound(SoundManager::ChooseSound::Click);
}

void Rate::MarkRated() {
    try {
        GetEngine().prefs().SetInt(PlayerRatedSaveKey, 1);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Rate] \"{}\" could not be stored: {}", PlayerRatedSaveKey, e.what());
    }
}

void Rate::OnClick_Star(int starClicked) {
    _chosenStar = starClicked;
    if (_clicked45) return;
    // Indexes count from zero, so a tap on 2 fills images 0, 1 and 2: three stars.
    for (size_t i = 0; i < Stars.size(); ++i)
        if (auto* star = Stars[i].get()) star->picture = static_cast<int>(i) <= starClicked ? StarFull : StarEmpty;
    if (starClicked <= 2) {
        if (auto* w = SmallWindow.get()) w->SetActive(false);
        if (auto* w = BigWindow.get()) w->SetActive(true);
        PlayClick();
        return;
    }
    PlayClick();
    auto* tm = TaskManager::Instance();
    if (tm && tm->currentTask() && tm->GetCurrentTaskType() == TaskType::Click_RateFive) {
        // The quest takes the five stars; the player is not sent to the store for it.
        Invoke([this] { OnClick_Destroy(); }, 0.5);
        return;
    }
    StartCoroutine(OpenStorePage());
    // Marked here too, so the flag does not depend on the delayed OnClick_Send.
    MarkRated();
}

engine::Routine Rate::OpenStorePage() {
    // From here on OnClick_Star returns early, so further taps cannot start a second store visit.
    _clicked45 = true;
    co_await engine::WaitForSecondsRealtime{1};
    const auto settings = StoreSettings::Load(GetEngine());
    if (settings.StorePage.empty() || !GetEngine().device().OpenURL(settings.StorePage))
        engine::Log::Warningf("[Rate] the store page \"{}\" cannot be opened", settings.StorePage);
    // Runs even when the page did not open, so the rating is still reported.
    OnClick_Send();
}

void Rate::OnClick_Send() {
    PlayClick();
    if (_analytics) {
        contracts::ParamMap parameters;
        // The value is the zero-based index: five stars are sent as 4.
        parameters.Add("value", static_cast<int32_t>(_chosenStar));
        _analytics->Send("ev_rating", parameters, false);
    }
    if (auto* w = Windows.get()) w->SetActive(false);
    if (auto* w = ThanksWindow.get()) w->SetActive(true);
    MarkRated();
}

void Rate::OnClick_Destroy() {
    PlayClick();
    GetEngine().Destroy(gameObject());
}

}  // namespace game
