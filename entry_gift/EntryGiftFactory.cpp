/*
 * Creates the gift window inactive and keeps a reference to it, so that ClearWindow can clean up
 * the object first and then release its asset address.
 */
#include "entry_gift/EntryGiftFactory.h"

namespace entry_gift {

engine::Task<engine::Ref<IGiftView>> EntryGiftFactory::CreateWindow() {
    auto creating = CreateUIObject<GiftWindowView>(WindowAddress, false);
    engine::Ref<GiftWindowView> window = co_await creating;
    _window = window;
    window->gameObject().SetActive(false);  // waits hidden until the start screen asks
    co_return engine::Ref<IGiftView>(window);
}

void EntryGiftFactory::ClearWindow() {
    Clean(_window.get());
    _window.Reset();
    AssetProvider->Release(WindowAddress);
}

}  // namespace entry_gift
