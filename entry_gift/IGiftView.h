#pragma once
// The welcome-gift window as its logic sees it: a component on the window's root object.
#include "engine/core/Object.h"

#include <functional>

namespace entry_gift {

class IGiftView : public engine::Component {
public:
    // Binds the window's button to onExit (may be empty).
    virtual void SetupView(std::function<void()> onExit) = 0;
    // Shows the window.
    virtual void Open() = 0;
    // Hides the window, then calls onClose if given.
    virtual void Close(std::function<void()> onClose) = 0;
};

}  // namespace entry_gift
