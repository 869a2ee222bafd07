/*
 * Builds and clears the gift window, using the inherited asset provider and one fixed address for
 * both loading and release.
 */
#pragma once
#include "entry_gift/GiftWindowView.h"
#include "entry_gift/IEntryGiftFactory.h"
#include "entry_gift/UIObjectFactory.h"

namespace entry_gift {

class EntryGiftFactory : public UIObjectFactory, public IEntryGiftFactory {
public:
    static constexpr const char* WindowAddress = "First Enter Gift Window";

    EntryGiftFactory(std::shared_ptr<IAssetProvider> assetProvider, engine::Engine& engine)
        : UIObjectFactory(std::move(assetProvider), engine) {}

    // A hidden window under the scene's "Canvas".
    engine::Task<engine::Ref<IGiftView>> CreateWindow() override;
    void ClearWindow() override;

private:
    // Set once CreateWindow's load finishes; a second CreateWindow replaces it without cleaning
    // the earlier window.
    engine::Ref<GiftWindowView> _window;
};

}  // namespace entry_gift
