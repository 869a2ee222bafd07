/*
 * Runs one full-screen advert at a time and decides when a network's events reach the game.
 * Present puts up the overlay, AfterUpdate counts a rewarded advert down and reports its reward
 * once, and CloseShowing removes it and reports the close. Deliver raises an event at once inside
 * the network's own step on the main thread; otherwise it queues it through the scheduler or the
 * event poster.
 */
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
      _events(_name, engine.dispatcher()) {}

std::optional<ShowingAd> AdNetworkBase::showing() const {
    if (!_showing) return std::nullopt;
    const double left = std::max(0.0, _showing->endsAt - _engine.clock().unscaledTime());
    return ShowingAd{_showing->p.format, _showing->p.adUnitId, _showing->p.format == AdFormat::Rewarded ? left : 0,
                     _showing->earned};
}

void AdNetworkBase::CloseShowing() {
    if (!_showing) return;
    // Taken out before the reset destroys it. Calling it last lets the handler present the next
    // advert, which Present would refuse while _showing is set.
    auto onClosed = std::move(_showing->p.onClosed);
    _showing.reset();  // the overlay goes with it
    if (onClosed) onClosed();
}

namespace {
// Marks the network's own step, so the events it raises go out at once.
struct Ticking {
    // Remembers the earlier value, so a nested step does not clear the flag for the outer one.
    explicit Ticking(bool& flag) : _flag(flag), _was(flag) { _flag = true; }
    ~Ticking() { _flag = _was; }
    Ticking(const Ticking&) = delete;
    Ticking& operator=(const Ticking&) = delete;

private:
    bool& _flag;
    bool _was;
};
}  // namespace

void AdNetworkBase::After(double seconds, std::function<void()> fn) {
    if (!fn) return;
    _engine.scheduler().After(
        seconds, engine::TimeBase::Unscaled, _life.Watch(),
        [this, fn = std::move(fn)] {
            Ticking step(_ticking);
            fn();
        },
        _name + ": callback");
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
    // Drawn even at a full rate, so each call advances the random sequence equally. At a rate of
    // 0.3 a draw of 0.25 fills and 0.3 does not.
    const double draw = unit(_random);
    return _behaviour.FillRate >= 1.0 || draw < _behaviour.FillRate;
}

bool AdNetworkBase::Present(Presentation p) {
    // A refused presentation calls none of its callbacks.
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
    if (_showing && _showing->p.format == AdFormat::Rewarded && !_showing->earned) {
        const double now = _engine.clock().unscaledTime();
        _showing->overlay->SetSecondsLeft(_showing->endsAt - now);
        if (engine::TimeReached(now, _showing->endsAt)) {
            Ticking step(_ticking);
            // Set before the callback, so the reward cannot repeat. The callback is copied because
            // it may close the advert that owns it.
            _showing->earned = true;
            if (auto onEarned = _showing->p.onEarned) onEarned();
        }
    }
}

}  // namespace sdk
