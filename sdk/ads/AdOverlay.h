#pragma once
// What the ad network stand-ins draw above the game: a full-screen advert with a close
// control (operation "CloseAd") and the banner strip. Both live on their own canvas at
// sortingOrder 1000, kept across scene loads, and are removed when their owner goes.
#include "engine/core/Engine.h"
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <string>

namespace sdk {

inline constexpr int kOverlaySortingOrder = 1000;

class FullScreenOverlay {
public:
    // onClose runs on the main thread when the close control is pressed.
    FullScreenOverlay(engine::Engine& engine, const std::string& networkName, AdFormat format,
                      const std::string& adUnitId, std::function<void()> onClose);
    ~FullScreenOverlay();
    FullScreenOverlay(const FullScreenOverlay&) = delete;
    FullScreenOverlay& operator=(const FullScreenOverlay&) = delete;

    // The rewarded countdown line; 0 or less reads "Reward earned".
    void SetSecondsLeft(double seconds);
    engine::GameObject* root() const { return _root.get(); }

private:
    engine::Engine& _engine;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _countdown;
    int _shownSeconds = -1;
};

class BannerStrip {
public:
    BannerStrip(engine::Engine& engine, const std::string& networkName, const std::string& adUnitId, float widthPx,
                float heightPx, AdPosition position);
    ~BannerStrip();
    BannerStrip(const BannerStrip&) = delete;
    BannerStrip& operator=(const BannerStrip&) = delete;

    engine::GameObject* root() const { return _root.get(); }

private:
    engine::Engine& _engine;
    engine::Ref<engine::GameObject> _root;
};

}  // namespace sdk
