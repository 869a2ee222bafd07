/*
 * Runs the load and show cycle of reusable advert objects. An advert forwards Load and Show to its
 * network, which waits out the delay, decides on a fill, updates the advert on the main thread and
 * only then queues the matching signal for the event thread. A full-screen advert must be loaded
 * again before each show, whereas a banner stays loaded and combines that state with its own shown
 * flag. Pending work holds adverts weakly, so a caller that drops one hears nothing more from it.
 */
#include "sdk/ads/AlternativeAdNetwork.h"

#include "engine/core/Log.h"

namespace sdk {

AltAd::AltAd(AlternativeAdNetwork& network, AdFormat format, std::string adUnitId)
    : _network(&network), _networkAlive(network.Alive()), _format(format), _adUnitId(std::move(adUnitId)) {}

void AltAd::Load(const AdRequest&) {
    if (_networkAlive.expired()) return;
    // shared_from_this needs the advert to be owned by a shared_ptr, which the network's Create
    // methods see to.
    _network->Load(shared_from_this());
}

AltBanner::AltBanner(AlternativeAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
    : AltAd(network, AdFormat::Banner, std::move(adUnitId)), _size(size), _position(position) {}

void AltBanner::Show() {
    _shown = true;
    Refresh();
}

void AltBanner::Hide() {
    _shown = false;
    Refresh();
}

// Brings the strip in line with the current state, so Show, Hide and a finished load may come in
// any order. A banner shown before its load appears when the load succeeds, and a strip already up
// is kept rather than rebuilt.
void AltBanner::Refresh() {
    const bool visible = _shown && _loaded && !_networkAlive.expired();
    if (!visible) {
        _strip.reset();
    } else if (!_strip) {
        // Sizes are in dp: 320 x 50 at 3 pixels per dp gives a strip of 960 x 150 pixels.
        const float k = _network->pixelsPerDp();
        _strip = std::make_unique<BannerStrip>(_network->engine(), _network->name(), _adUnitId,
                                               static_cast<float>(_size.width) * k,
                                               static_cast<float>(_size.height) * k, _position);
    }
}

void AltFullScreenAd::Show() {
    if (_networkAlive.expired()) return;
    // The downcast is valid because this method only runs on an AltFullScreenAd; shared_from_this
    // merely returns the base type.
    _network->Show(std::static_pointer_cast<AltFullScreenAd>(shared_from_this()));
}

AlternativeAdNetwork::AlternativeAdNetwork(engine::Engine& engine)
    : AlternativeAdNetwork(engine, LoadAdNetworkSettings(engine.resources())) {}

AlternativeAdNetwork::AlternativeAdNetwork(engine::Engine& engine, const AdNetworkSettings& settings)
    : AdNetworkBase(engine, "alternative ad network", settings.Alternative, settings.PixelsPerDp) {}

std::shared_ptr<AltBanner> AlternativeAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                              AdPosition position) {
    return std::make_shared<AltBanner>(*this, adUnitId, size, position);
}

std::shared_ptr<AltFullScreenAd> AlternativeAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<AltFullScreenAd>(*this, AdFormat::Interstitial, adUnitId);
}

std::shared_ptr<AltFullScreenAd> AlternativeAdNetwork::CreateRewarded(const std::string& adUnitId) {
    return std::make_shared<AltFullScreenAd>(*this, AdFormat::Rewarded, adUnitId);
}

void AlternativeAdNetwork::Load(const std::shared_ptr<AltAd>& ad) {
    RecordLoad(ad->_format, ad->_adUnitId);
    // Marks this load as the newest. If a second Load follows before the delay ends, the first
    // callback holds 1 while the advert holds 2, so it returns without an event and without using
    // up a fill draw.
    const uint64_t generation = ++ad->_generation;
    std::weak_ptr<AltAd> weak = ad;
    After(behaviour().LoadDelaySeconds, [this, weak, generation] {
        auto a = weak.lock();
        if (!a || a->_generation != generation) return;
        // An empty id fails before DrawFill is reached, so it does not shift the fill sequence of
        // later loads.
        if (a->_adUnitId.empty() || !DrawFill()) {
            // The failure is copied here on the main thread, so the event thread never reads
            // behaviour(), which may change meanwhile.
            const AltLoadFailure failure =
                a->_adUnitId.empty() ? AltLoadFailure{1, "Ad unit id is empty."}
                                     : AltLoadFailure{behaviour().LoadFailureCode, behaviour().LoadFailureMessage};
            // An earlier success counts until this point; a failed reload then clears it and takes
            // a visible banner down.
            a->_loaded = false;
            if (auto* banner = dynamic_cast<AltBanner*>(a.get())) banner->Refresh();
            Raise(a, [failure](AltAd& x) { x.FailedToLoad.Raise(failure); });
            return;
        }
        a->_loaded = true;
        if (auto* banner = dynamic_cast<AltBanner*>(a.get())) banner->Refresh();
        Raise(a, [](AltAd& x) { x.Loaded.Raise(); });
    });
}

void AlternativeAdNetwork::Show(const std::shared_ptr<AltFullScreenAd>& ad) {
    if (!ad->_loaded) {
        engine::Log::Warningf("{}: {} advert {} shown before it loaded; ignored", name(), ToString(ad->_format),
                              ad->_adUnitId);
        return;
    }
    if (IsShowing()) {
        engine::Log::Warningf("{}: another advert is on screen; {} not shown", name(), ad->_adUnitId);
        return;
    }
    ad->_loaded = false;  // one load, one show
    std::weak_ptr<AltFullScreenAd> weak = ad;
    Presentation p;
    p.format = ad->_format;
    p.adUnitId = ad->_adUnitId;
    // The callback captures the advert weakly, so the presentation does not keep it alive. If the
    // caller lets go during the countdown, the overlay carries on but no reward is raised.
    if (ad->_format == AdFormat::Rewarded)
        p.onEarned = [this, weak] {
            if (auto a = weak.lock())
                Raise(a, [](AltAd& x) { static_cast<AltFullScreenAd&>(x).Rewarded.Raise(AltReward{}); });
        };
    p.onClosed = [this, weak] {
        if (auto a = weak.lock()) Raise(a, [](AltAd& x) { static_cast<AltFullScreenAd&>(x).Dismissed.Raise(); });
    };
    Present(std::move(p));
    // Queued after Present, and therefore ahead of the reward and dismissal events of the same
    // show.
    Raise(ad, [](AltAd& x) { static_cast<AltFullScreenAd&>(x).Shown.Raise(); });
}

}  // namespace sdk
