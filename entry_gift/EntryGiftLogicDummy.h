#pragma once
// Stand-by gift logic: offers no gift. Prepare finishes at once and Enter calls onExit
// at once; both warn, whatever any logging switch says.
#include "entry_gift/IEntryGiftLogic.h"

namespace entry_gift {

class EntryGiftLogicDummy : public IEntryGiftLogic {
public:
    engine::Task<void> Prepare() override;
    void Enter(std::function<void()> onExit) override;
};

}  // namespace entry_gift
