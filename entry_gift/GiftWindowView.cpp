/*
 * Connects the close button to a callback and hides the window before reporting it closed, within
 * the same call.
 */
#include "entry_gift/GiftWindowView.h"

namespace entry_gift {

void GiftWindowView::SetupView(std::function<void()> onExit) {
    if (!CloseButton || !onExit) return;
    CloseButton->onClick.AddListener(ButtonOperation, std::move(onExit));
}

void GiftWindowView::Close(std::function<void()> onClose) {
    gameObject().SetActive(false);
    if (onClose) onClose();
}

}  // namespace entry_gift
