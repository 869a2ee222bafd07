#pragma once
// Timed calls on engine time, for the engine's Invoke and for the SDK stand-ins' delayed
// answers. Each call holds a weak owner and is skipped once the owner is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;

// Frame times add up a hair short (sixty frames of 1/60 s make 0.99999... s), so a deadline
// this close counts as reached. Every time comparison of the engine goes through here.
inline constexpr double kTimeTolerance = 1e-9;
inline bool TimeReached(double now, double deadline) { return now + kTimeTolerance >= deadline; }

// For owners that are not components: hands out weak handles that expire with it.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    std::weak_ptr<const void> Watch() const { return _token; }
    // Expires every handle now, for an owner whose teardown still has callbacks to refuse.
    void Revoke() { _token.reset(); }

private:
    std::shared_ptr<int> _token = std::make_shared<int>(0);
};

enum class TimeBase { Game, Unscaled };
using TimerId = uint64_t;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(clock) {}

    // Main thread. Calls fn once `delay` seconds of `base` time have passed (a negative or
    // non-finite delay counts as 0), in the engine's delayed-call phase, unless `owner` has
    // expired by then. `what` names the call in the log line if it throws.
    TimerId After(double delay, TimeBase base, std::weak_ptr<const void> owner, std::function<void()> fn,
                  std::string what);
    void Cancel(TimerId id);
    // Cancels every call whose owner is `owner`.
    void CancelOwner(const void* owner);
    size_t Pending() const { return _calls.size(); }
    void Clear();

    // Runs the calls that are due and were scheduled before this pass began (those scheduled
    // meanwhile wait for the next pass), earliest due first, then in scheduling order.
    void Run();

private:
    struct Call {
        TimerId id;
        double at;
        TimeBase base;
        std::weak_ptr<const void> owner;
        const void* ownerKey;
        std::function<void()> fn;
        std::string what;
    };
    double Now(TimeBase base) const;

    const Clock& _clock;
    std::vector<Call> _calls;
    std::vector<Call> _due;  // the pass being run
    TimerId _next = 0;
};

}  // namespace engine
