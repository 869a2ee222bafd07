#include "sdk/ads/AdNetworkBase.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace sdk {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

AdNetworkBase::AdNetworkBase(engine::Engine& engine, std::string name, NetworkBehaviour behaviour, float pixelsPerDp)
    : _engine(engine),
      _name(std::move(name)),
      _behaviour(std::move(behaviour)),
      _pixelsPerDp(pixelsPerDp),
      _random(_behaviour.Seed),
      _events(_name) {}

AdNetworkBase::~AdNetworkBase() { *_alive = false; }

std::optional<ShowingAd> AdNetworkBase::showing() const {
    if (!_showing) return std::nullopt;
    const double left = std::max(0.0, _showing->endsAt - _engine.clock().unscaledTime());
    return ShowingAd{_showing->p.format, _showing->p.adUnitId, _showing->p.format == AdFormat::Rewarded ? left : 0,
                     _showing->earned};
}

void AdNetworkBase::CloseShowing() {
    if (!_showing) return;
    auto onClosed = std::move(_showing->p.onClosed);
    _showing.reset();  // the overlay goes with it
    if (onClosed) onClosed();
}

void AdNetworkBase::After(double seconds, std::function<void()> fn) {
    if (!fn) return;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    _timed.push_back({_engine.clock().unscaledTime() + seconds, ++_seq, std::move(fn)});
}

void AdNetworkBase::Deliver(std::function<void()> raise) {
    if (!raise) return;
    if (EventsOnMainThread() && _ticking)
        raise();
    else
        DeliverLater(std::move(raise));
}

void AdNetworkBase::DeliverLater(std::function<void()> raise) {
    if (!raise) return;
    if (EventsOnMainThread())
        After(0, std::move(raise));
    else
        _events.Post(std::move(raise));
}

bool AdNetworkBase::DrawFill() {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double draw = unit(_random);
    return _behaviour.FillRate >= 1.0 || draw < _behaviour.FillRate;
}

bool AdNetworkBase::Present(Presentation p) {
    if (_showing) return false;
    Showing s;
    s.overlay = std::make_unique<FullScreenOverlay>(_engine, _name, p.format, p.adUnitId, [this] { CloseShowing(); });
    s.endsAt = _engine.clock().unscaledTime() + _behaviour.RewardedCountdownSeconds;
    s.p = std::move(p);
    if (s.p.format == AdFormat::Rewarded) s.overlay->SetSecondsLeft(_behaviour.RewardedCountdownSeconds);
    _showing = std::move(s);
    engine::Log::Infof("{}: showing {} advert {}", _name, ToString(_showing->p.format), _showing->p.adUnitId);
    return true;
}

void AdNetworkBase::AfterUpdate() {
    const double now = _engine.clock().unscaledTime();
    // Only what is due now and was queued before this pass; what it queues waits a frame.
    std::vector<Timed> due;
    for (auto it = _timed.begin(); it != _timed.end();) {
        if (it->at <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = _timed.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](auto& a, auto& b) { return a.at < b.at || (a.at == b.at && a.seq < b.seq); });
    _ticking = true;
    struct EndTick {
        bool& ticking;
        ~EndTick() { ticking = false; }
    } endTick{_ticking};
    for (auto& t : due) {
        try {
            t.fn();
        } catch (const std::exception& e) {
            engine::Log::Errorf("{}: callback failed: {}", _name, e.what());
        }
    }

    if (_showing && _showing->p.format == AdFormat::Rewarded && !_showing->earned) {
        const double left = _showing->endsAt - now;
        _showing->overlay->SetSecondsLeft(left);
        if (left <= 1e-9) {
            _showing->earned = true;
            if (auto onEarned = _showing->p.onEarned) onEarned();
        }
    }
}

}  // namespace sdk
