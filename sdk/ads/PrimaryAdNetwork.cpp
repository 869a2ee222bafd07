/*
 * Simulates an ad network: a load waits out a delay, passes or fails a fill draw, and yields
 * either an advert or an error. Full-screen ads and banners call back into the network through a
 * raw pointer, and test a weak token taken from Alive() first, because either may outlive it. A
 * full-screen ad starts Ready and never returns to that state once it leaves it, so each one can
 * be shown at most once. A banner is driven by flags instead, and every change to them must be
 * followed by Refresh, which creates or drops the strip. Results leave through Deliver or
 * DeliverLater.
 */
#include "sdk/ads/PrimaryAdNetwork.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace sdk {
namespace {
AdError InvalidUnit() { return {1, "Invalid ad unit id."}; }
}  // namespace

// ---------------------------------------------------------------- full-screen adverts

FullScreenAd::FullScreenAd(PrimaryAdNetwork& network, AdFormat format, std::string adUnitId, std::string responseId)
    : _network(&network),
      _networkAlive(network.Alive()),
      _format(format),
      _adUnitId(std::move(adUnitId)),
      _responseId(std::move(responseId)) {}

bool FullScreenAd::IsReady() const { return _state == State::Ready && !_networkAlive.expired(); }

void FullScreenAd::Show() { Show(nullptr); }

// With the network gone this returns without raising ShowFailed. The ad must be owned by a
// shared_ptr, since shared_from_this throws otherwise.
void FullScreenAd::Show(std::function<void()> onRewardEarned) {
    if (_networkAlive.expired()) return;
    _network->Show(shared_from_this(), std::move(onRewardEarned));
}

void FullScreenAd::Destroy() {
    // Closing comes before the state change. Whether onClosed runs during this call or afterwards,
    // the final state is Destroyed, because onClosed replaces only Showing.
    if (_state == State::Showing && !_networkAlive.expired()) _network->CloseShowing();
    _state = State::Destroyed;
}

std::string FullScreenAd::ResponseText() const {
    return fmt::format("Response id: {}, ad unit: {}, network: {}", _responseId, _adUnitId, "primary stand-in");
}

// ---------------------------------------------------------------- banner

BannerView::BannerView(PrimaryAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
    : _network(&network),
      _networkAlive(network.Alive()),
      _adUnitId(std::move(adUnitId)),
      _size(size),
      _position(position) {}

BannerView::~BannerView() = default;

void BannerView::Load(const AdRequest&) {
    if (_destroyed || _networkAlive.expired()) return;
    _network->LoadBanner(shared_from_this());
}

void BannerView::Show() {
    _hidden = false;
    Refresh();
}

void BannerView::Hide() {
    _hidden = true;
    Refresh();
}

void BannerView::Destroy() {
    _destroyed = true;
    ++_generation;  // a load still under way is dropped
    Refresh();
}

float BannerView::HeightInPixels() const {
    // A height of 50 at 2 pixels per dp gives 100; once the network is gone the result is 0.
    return _networkAlive.expired() ? 0.0f : static_cast<float>(_size.height) * _network->pixelsPerDp();
}
float BannerView::WidthInPixels() const {
    return _networkAlive.expired() ? 0.0f : static_cast<float>(_size.width) * _network->pixelsPerDp();
}

void BannerView::Refresh() {
    // The strip is kept if it already exists, so repeated Show calls or a successful reload do not
    // rebuild it. A banner starts hidden, so loading alone puts nothing on screen.
    const bool visible = _loaded && !_hidden && !_destroyed && !_networkAlive.expired();
    if (!visible) {
        _strip.reset();
    } else if (!_strip) {
        _strip = std::make_unique<BannerStrip>(_network->engine(), _network->name(), _adUnitId, WidthInPixels(),
                                               HeightInPixels(), _position);
    }
}

// ---------------------------------------------------------------- network

PrimaryAdNetwork::PrimaryAdNetwork(engine::Engine& engine)
    : PrimaryAdNetwork(engine, LoadAdNetworkSettings(engine.resources())) {}

PrimaryAdNetwork::PrimaryAdNetwork(engine::Engine& engine, const AdNetworkSettings& settings)
    : AdNetworkBase(engine, "primary ad network", settings.Primary, settings.PixelsPerDp) {}

void PrimaryAdNetwork::Initialize(std::function<void()> onInitialized) {
    After(0, [this, onInitialized = std::move(onInitialized)] {
        // Set before the callback goes out, so a handler that asks initialized() gets true.
        _initialized = true;
        Deliver(onInitialized);
    });
}

void PrimaryAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    Load(AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void PrimaryAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    Load(AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void PrimaryAdNetwork::Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) {
    // The request is recorded at once, even if it later fails for an empty id or has no callback.
    RecordLoad(format, adUnitId);
    After(behaviour().LoadDelaySeconds, [this, format, adUnitId, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        // Tested before DrawFill, so an invalid id uses up no draw.
        if (adUnitId.empty()) {
            Deliver([onLoaded] { onLoaded(nullptr, InvalidUnit()); });
            return;
        }
        if (!DrawFill()) {
            // Copied now, so changing behaviour() before delivery does not alter the error
            // reported.
            AdError error{behaviour().LoadFailureCode, behaviour().LoadFailureMessage};
            Deliver([onLoaded, error] { onLoaded(nullptr, error); });
            return;
        }
        // The counter is raised first and only for filled loads, so the ids run primary-1,
        // primary-2 and so on. The network keeps no reference: the ad lives only as long as the
        // callback's receiver holds it.
        auto ad = std::make_shared<FullScreenAd>(*this, format, adUnitId, fmt::format("primary-{}", ++_responses));
        Deliver([onLoaded, ad] { onLoaded(ad, std::nullopt); });
    });
}

void PrimaryAdNetwork::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onRewardEarned) {
    // The lambdas hold the ad strongly, so it survives until ShowFailed has been raised even if
    // the caller lets go of it.
    auto fail = [this, ad](AdError error) {
        engine::Log::Warningf("{}: {} advert {} not shown: {}", name(), ToString(ad->_format), ad->_adUnitId,
                              error.ToString());
        DeliverLater([ad, error] { ad->ShowFailed.Raise(error); });
    };
    if (ad->_state != FullScreenAd::State::Ready) return fail({4, "The ad has already been shown or destroyed."});
    // The ad stays Ready here and can be shown again later, unlike the simulated failure below,
    // which uses it up.
    if (IsShowing()) return fail({5, "Another ad is on screen."});
    if (behaviour().ShowFails) {
        ad->_state = FullScreenAd::State::Done;
        return fail({behaviour().ShowFailureCode, behaviour().ShowFailureMessage});
    }
    ad->_state = FullScreenAd::State::Showing;
    Presentation p;
    p.format = ad->_format;
    p.adUnitId = ad->_adUnitId;
    // Weak, so that the presentation does not keep the ad alive. If its owners have dropped it by
    // the time it closes, Closed is not raised.
    std::weak_ptr<FullScreenAd> weak = ad;
    // An interstitial given a callback, or a rewarded video without one, leaves onEarned unset.
    if (ad->_format == AdFormat::Rewarded && onRewardEarned)
        p.onEarned = [this, onRewardEarned = std::move(onRewardEarned)] { Deliver(onRewardEarned); };
    p.onClosed = [this, weak] {
        auto shown = weak.lock();
        if (!shown) return;
        // An ad destroyed while on screen must stay Destroyed, not turn into Done.
        if (shown->_state == FullScreenAd::State::Showing) shown->_state = FullScreenAd::State::Done;
        DeliverLater([shown] { shown->Closed.Raise(); });
    };
    Present(std::move(p));
    // The amount is in millionths: 1500 means 0.0015 USD.
    const AdValue value{behaviour().PaidValueMicros, "USD"};
    DeliverLater([ad, value] { ad->Paid.Raise(value); });
}

std::shared_ptr<BannerView> PrimaryAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) {
    auto banner = std::make_shared<BannerView>(*this, adUnitId, size, position);
    // Entries for released banners are pruned on each creation, so the list does not grow without
    // end. The caller owns the banner; the network holds only a weak reference.
    std::erase_if(_banners, [](auto& w) { return w.expired(); });
    _banners.push_back(banner);
    return banner;
}

std::vector<std::shared_ptr<BannerView>> PrimaryAdNetwork::liveBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : _banners)
        if (auto b = w.lock(); b && !b->destroyed()) out.push_back(b);
    return out;
}

void PrimaryAdNetwork::LoadBanner(const std::shared_ptr<BannerView>& banner) {
    RecordLoad(AdFormat::Banner, banner->_adUnitId);
    // Each load takes a new number and makes earlier ones stale. If Load is called twice in a row,
    // the tasks carry 1 and 2; the first finds 2 on the banner and ends without an event, so only
    // the second reports.
    const uint64_t generation = ++banner->_generation;
    std::weak_ptr<BannerView> weak = banner;
    After(behaviour().LoadDelaySeconds, [this, weak, generation] {
        auto b = weak.lock();
        if (!b || b->_destroyed || b->_generation != generation) return;
        if (b->_adUnitId.empty() || !DrawFill()) {
            const AdError error = b->_adUnitId.empty()
                                      ? InvalidUnit()
                                      : AdError{behaviour().LoadFailureCode, behaviour().LoadFailureMessage};
            // A failed reload also takes down a strip left by an earlier successful load.
            b->_loaded = false;
            b->Refresh();
            Deliver([b, error] { b->LoadFailed.Raise(error); });
            return;
        }
        b->_loaded = true;
        b->Refresh();
        const AdValue value{behaviour().PaidValueMicros, "USD"};
        // Both signals go out in one delivery, which keeps Loaded ahead of Paid.
        Deliver([b, value] {
            b->Loaded.Raise();
            b->Paid.Raise(value);
        });
    });
}

}  // namespace sdk
