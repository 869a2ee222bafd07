#pragma once
// The component on the welcome-gift window's root.
#include "entry_gift/IGiftView.h"

#include "engine/ui/Button.h"

namespace entry_gift {

class GiftWindowView : public IGiftView {
public:
    static constexpr const char* ButtonOperation = "OnClick_GetGift";

    engine::Ref<engine::Button> CloseButton;  // set in the window asset

    void SetupView(std::function<void()> onExit) override;
    void Open() override { gameObject().SetActive(true); }
    void Close(std::function<void()> onClose) override;
};

}  // namespace entry_gift
