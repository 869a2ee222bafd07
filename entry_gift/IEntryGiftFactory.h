#pragma once
// Creates and destroys the welcome-gift window. Main thread only.
#include "entry_gift/IGiftView.h"

#include "engine/core/Task.h"

namespace entry_gift {

class IEntryGiftFactory {
public:
    virtual ~IEntryGiftFactory() = default;
    // Loads the window asset and makes a hidden window under the scene's "Canvas".
    virtual engine::Task<engine::Ref<IGiftView>> CreateWindow() = 0;
    // Destroys the window if it still exists and releases its asset.
    virtual void ClearWindow() = 0;
};

}  // namespace entry_gift
