#pragma once
// Stand-in for the alternative ad network's SDK. One object per advert slot, reused for
// every load. Every event is raised on the network's own thread, never on the main thread,
// so its callers must move the work over themselves.
//
// One per engine: engine.Get<sdk::AlternativeAdNetwork>(). Behaviour comes from the
// "Alternative" section of "Ad Network Settings" and can be changed through behaviour().
// Paid values are not reported by this network.
#include "sdk/ads/AdNetworkBase.h"
#include "sdk/ads/Signal.h"

#include <memory>
#include <string>

namespace sdk {

class AlternativeAdNetwork;

struct AltLoadFailure {
    int code = 0;
    std::string message;
};

struct AltReward {
    int amount = 1;
    std::string type = "reward";
};

// What the alternative network's adverts share. Main thread, except the signals.
class AltAd : public std::enable_shared_from_this<AltAd> {
public:
    AltAd(AlternativeAdNetwork& network, AdFormat format, std::string adUnitId);
    virtual ~AltAd() = default;
    AltAd(const AltAd&) = delete;
    AltAd& operator=(const AltAd&) = delete;

    // Starts a load; a load already under way is superseded.
    void Load(const AdRequest& request);
    bool IsLoaded() const { return _loaded; }
    const std::string& adUnitId() const { return _adUnitId; }

    Signal<> Loaded;
    Signal<AltLoadFailure> FailedToLoad;

protected:
    friend class AlternativeAdNetwork;
    AlternativeAdNetwork* _network;
    std::weak_ptr<const void> _networkAlive;
    AdFormat _format;
    std::string _adUnitId;
    uint64_t _generation = 0;
    bool _loaded = false;
};

class AltBanner : public AltAd {
public:
    AltBanner(AlternativeAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);
    void Show();
    void Hide();
    bool IsOnScreen() const { return _strip != nullptr; }

private:
    friend class AlternativeAdNetwork;
    void Refresh();
    AdSize _size;
    AdPosition _position;
    bool _shown = false;
    std::unique_ptr<BannerStrip> _strip;
};

class AltFullScreenAd : public AltAd {
public:
    using AltAd::AltAd;
    // Shows the loaded advert; nothing (logged) when none is loaded.
    void Show();

    Signal<> Shown;
    Signal<> Dismissed;
    Signal<AltReward> Rewarded;  // rewarded videos only, when the countdown ends
};

class AlternativeAdNetwork : public AdNetworkBase {
public:
    explicit AlternativeAdNetwork(engine::Engine& engine);

    std::shared_ptr<AltBanner> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<AltFullScreenAd> CreateInterstitial(const std::string& adUnitId);
    std::shared_ptr<AltFullScreenAd> CreateRewarded(const std::string& adUnitId);

private:
    friend class AltAd;
    friend class AltBanner;
    friend class AltFullScreenAd;
    AlternativeAdNetwork(engine::Engine& engine, const AdNetworkSettings& settings);
    bool EventsOnMainThread() const override { return false; }
    void Load(const std::shared_ptr<AltAd>& ad);
    void Show(const std::shared_ptr<AltFullScreenAd>& ad);
    // Raises an event of `ad` on the network's thread, keeping the advert alive until then.
    template <class F>
    void Raise(std::shared_ptr<AltAd> ad, F raise) {
        Deliver([ad = std::move(ad), raise = std::move(raise)] { raise(*ad); });
    }
};

}  // namespace sdk
