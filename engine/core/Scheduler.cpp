#include "engine/core/Scheduler.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

double Scheduler::Now(TimeBase base) const { return base == TimeBase::Game ? _clock.time() : _clock.unscaledTime(); }

TimerId Scheduler::After(double delay, TimeBase base, std::weak_ptr<const void> owner, std::function<void()> fn,
                         std::string what) {
    if (!fn) return 0;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    const void* key = owner.lock().get();
    const TimerId id = ++_next;
    _calls.push_back({id, Now(base) + delay, base, std::move(owner), key, std::move(fn), std::move(what)});
    return id;
}

void Scheduler::Cancel(TimerId id) {
    auto match = [&](const Call& c) { return c.id == id; };
    std::erase_if(_calls, match);
    for (auto& c : _due)
        if (match(c)) c.fn = nullptr;
}

void Scheduler::CancelOwner(const void* owner) {
    if (!owner) return;
    auto match = [&](const Call& c) { return c.ownerKey == owner; };
    std::erase_if(_calls, match);
    for (auto& c : _due)
        if (match(c)) c.fn = nullptr;
}

void Scheduler::Clear() {
    _calls.clear();
    for (auto& c : _due) c.fn = nullptr;
}

void Scheduler::Run() {
    if (_calls.empty()) return;
    const double game = _clock.time(), unscaled = _clock.unscaledTime();
    auto now = [&](TimeBase b) { return b == TimeBase::Game ? game : unscaled; };
    std::vector<Call> due;
    for (auto it = _calls.begin(); it != _calls.end();) {
        if (TimeReached(now(it->base), it->at)) {
            due.push_back(std::move(*it));
            it = _calls.erase(it);
        } else {
            ++it;
        }
    }
    // Game and real time differ once time is scaled: what is most overdue was due first.
    // _calls is in scheduling order, so the stable sort keeps it for calls due together.
    std::stable_sort(due.begin(), due.end(),
                     [&](const Call& a, const Call& b) { return a.at - now(a.base) < b.at - now(b.base); });
    // Kept in a member while running, so a call cancelled by an earlier one in this pass is skipped.
    _due = std::move(due);
    for (size_t i = 0; i < _due.size(); ++i) {
        auto owner = _due[i].owner.lock();  // held through the call
        if (!owner || !_due[i].fn) continue;
        auto fn = std::move(_due[i].fn);
        const std::string what = _due[i].what;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Errorf("{} failed: {}", what, e.what());
        } catch (...) {
            Log::Errorf("{} failed", what);
        }
    }
    _due.clear();
}

}  // namespace engine
