#pragma once
// What the two ad network stand-ins share: timed loads on real (unscaled) engine time (through
// the engine's scheduler, so they run in its delayed-call phase), the
// fill decision, the full-screen advert on screen with its countdown, and how events are
// raised (on the main thread at the next frame, or on the network's own thread).
#include "engine/core/Engine.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/EventThread.h"

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sdk {

// The full-screen advert on screen, as tests see it.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double secondsLeft = 0;  // rewarded countdown
    bool rewardEarned = false;
};

class AdNetworkBase : public engine::EngineSystem {
public:
    AdNetworkBase(engine::Engine& engine, std::string name, NetworkBehaviour behaviour, float pixelsPerDp);

    // --- driving the stand-in (tests, automation) ---
    // Read when a load completes or a show starts, so a test may change it at any time.
    NetworkBehaviour& behaviour() { return _behaviour; }
    // Every load asked for, in order.
    const std::vector<LoadRecord>& loads() const { return _loads; }
    std::optional<ShowingAd> showing() const;
    // What the overlay's close control does; nothing when no advert is on screen.
    void CloseShowing();
    // Blocks until the events raised so far on the network's thread have been handled.
    void WaitForEvents() { _events.WaitIdle(); }
    std::thread::id eventThreadId() const { return _events.id(); }
    float pixelsPerDp() const { return _pixelsPerDp; }
    engine::Engine& engine() const { return _engine; }
    const std::string& name() const { return _name; }

    void AfterUpdate() override;

protected:
    struct Presentation {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::function<void()> onEarned;  // rewarded: when the countdown ends (main thread)
        std::function<void()> onClosed;  // the close control was pressed (main thread)
    };

    // Main thread. Runs fn after `seconds` of real time, in the engine's delayed-call phase of
    // a later pass; skipped once the network is gone.
    void After(double seconds, std::function<void()> fn);
    // Raises an event on the main thread (at once from the network's own frame step, else at
    // the next frame), or on the network's thread.
    void Deliver(std::function<void()> raise);
    // The same, but never inside the caller's call: for events that answer a caller's
    // request (a show), which arrive after the call has returned, as a vendor's do.
    void DeliverLater(std::function<void()> raise);
    virtual bool EventsOnMainThread() const = 0;
    // The fill decision of one completed load (a repeatable sequence from the seed).
    bool DrawFill();
    void RecordLoad(AdFormat format, const std::string& adUnitId) { _loads.push_back({format, adUnitId}); }
    // Puts a full-screen advert on screen; false when another one is showing.
    bool Present(Presentation p);
    bool IsShowing() const { return _showing.has_value(); }
    // Lets objects handed to callers notice that their network is gone.
    std::weak_ptr<const void> Alive() const { return _life.Watch(); }

private:
    struct Showing {
        Presentation p;
        double endsAt = 0;
        bool earned = false;
        std::unique_ptr<FullScreenOverlay> overlay;
    };

    engine::Engine& _engine;
    std::string _name;
    NetworkBehaviour _behaviour;
    float _pixelsPerDp;
    std::mt19937 _random;
    std::vector<LoadRecord> _loads;
    std::optional<Showing> _showing;
    bool _ticking = false;  // inside the network's own step: a timed call or the countdown
    engine::LifeToken _life;
    EventThread _events;  // last: joined first, while the rest is still there
};

}  // namespace sdk
