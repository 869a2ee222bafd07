#pragma once
// The welcome gift: due until its window's button is pressed once; then stored as received.
#include "entry_gift/IEntryGiftFactory.h"
#include "entry_gift/IEntryGiftLogic.h"

#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"

#include <memory>

namespace entry_gift {

class EntryGiftLogic : public IEntryGiftLogic {
public:
    static constexpr const char* AchievedKey = "EntryGiftLogic.IsAchieved";

    EntryGiftLogic(std::shared_ptr<IEntryGiftFactory> entryGiftFactory, std::shared_ptr<contracts::IAnalytics> analytics,
                   engine::Engine& engine);

    engine::Task<void> Prepare() override;
    void Enter(std::function<void()> onExit) override;

    // The stored key is exactly 1.
    bool IsAchieved() const;
    void SetIsAchieved(bool value);

private:
    void ClickExit();

    std::shared_ptr<IEntryGiftFactory> _entryGiftFactory;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    engine::Engine& _engine;
    engine::Ref<IGiftView> _giftView;
    std::function<void()> _onExit;
};

}  // namespace entry_gift
