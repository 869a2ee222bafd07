/*
 * Lets the caller's flow continue without a gift: Prepare returns an already completed task, and
 * Enter passes control straight to onExit when one is given.
 */
#include "entry_gift/EntryGiftLogicDummy.h"

#include "engine/core/Log.h"

namespace entry_gift {

engine::Task<void> EntryGiftLogicDummy::Prepare() {
    engine::Log::Warning("You are using Dummy class now: EntryGiftLogicDummy.Prepare (no gift window)");
    return engine::Task<void>::FromResult();
}

void EntryGiftLogicDummy::Enter(std::function<void()> onExit) {
    engine::Log::Warning("You are using Dummy class now: EntryGiftLogicDummy.Enter (no gift offered)");
    if (onExit) onExit();
}

}  // namespace entry_gift
