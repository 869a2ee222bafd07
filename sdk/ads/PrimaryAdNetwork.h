#pragma once
// Stand-in for the primary ad network's SDK: interstitials, rewarded videos and banners
// that load after a delay with a fill rate, report paid impressions in micro-units, and
// show as overlays above the game. Its events are raised on the main thread (at the next
// frame) once SetRaiseAdEventsOnMainThread(true) was called, else on a thread of its own.
//
// One per engine: engine.Get<sdk::PrimaryAdNetwork>(). Behaviour comes from the "Primary"
// section of "Ad Network Settings" and can be changed through behaviour().
#include "sdk/ads/AdNetworkBase.h"
#include "sdk/ads/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

class PrimaryAdNetwork;

// A loaded interstitial or rewarded video. Main thread, except the signals, which are
// raised wherever the network raises its events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(PrimaryAdNetwork& network, AdFormat format, std::string adUnitId, std::string responseId);

    // Loaded, not yet shown and not destroyed.
    bool IsReady() const;
    // Shows an interstitial (a rewarded video shown this way earns nothing).
    void Show();
    // Shows a rewarded video; onRewardEarned is raised once its countdown has ended.
    void Show(std::function<void()> onRewardEarned);
    void Destroy();
    // "Response id: ..., ad unit: ..., network: ..."
    std::string ResponseText() const;
    AdFormat format() const { return _format; }
    const std::string& adUnitId() const { return _adUnitId; }

    Signal<AdValue> Paid;  // the impression's revenue
    Signal<> Closed;       // the player closed the advert
    Signal<AdError> ShowFailed;

private:
    friend class PrimaryAdNetwork;
    enum class State { Ready, Showing, Done, Destroyed };
    PrimaryAdNetwork* _network;
    std::weak_ptr<const void> _networkAlive;
    AdFormat _format;
    std::string _adUnitId;
    std::string _responseId;
    State _state = State::Ready;
};

// A 320 x 50 banner at the bottom edge. On screen once loaded and shown, until Hide: a
// banner loaded on a screen that must stay free of it (the splash) stays off it.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(PrimaryAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();

    void Load(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    float HeightInPixels() const;
    float WidthInPixels() const;
    bool IsOnScreen() const { return _strip != nullptr; }
    bool destroyed() const { return _destroyed; }
    const std::string& adUnitId() const { return _adUnitId; }

    Signal<> Loaded;
    Signal<AdError> LoadFailed;
    Signal<AdValue> Paid;

private:
    friend class PrimaryAdNetwork;
    void Refresh();

    PrimaryAdNetwork* _network;
    std::weak_ptr<const void> _networkAlive;
    std::string _adUnitId;
    AdSize _size;
    AdPosition _position;
    uint64_t _generation = 0;
    bool _loaded = false, _hidden = true, _destroyed = false;
    std::unique_ptr<BannerStrip> _strip;
};

class PrimaryAdNetwork : public AdNetworkBase {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    explicit PrimaryAdNetwork(engine::Engine& engine);

    // Where events are raised from now on: true = the main thread, at the next frame.
    void SetRaiseAdEventsOnMainThread(bool value) { _mainThreadEvents = value; }
    bool raisesEventsOnMainThread() const { return _mainThreadEvents; }
    // Starts the SDK; onInitialized is raised once it is ready.
    void Initialize(std::function<void()> onInitialized);
    bool initialized() const { return _initialized; }

    // Loads an advert; onLoaded receives it, or no advert and an error. Raised as an event.
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);

    // Banners created and not destroyed (tests).
    std::vector<std::shared_ptr<BannerView>> liveBanners() const;

private:
    friend class FullScreenAd;
    friend class BannerView;
    PrimaryAdNetwork(engine::Engine& engine, const AdNetworkSettings& settings);
    bool EventsOnMainThread() const override { return _mainThreadEvents; }
    void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded);
    void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onRewardEarned);
    void LoadBanner(const std::shared_ptr<BannerView>& banner);

    bool _mainThreadEvents = false;
    bool _initialized = false;
    uint64_t _responses = 0;
    std::vector<std::weak_ptr<BannerView>> _banners;
};

}  // namespace sdk
