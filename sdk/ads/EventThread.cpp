/*
 * Runs posted jobs one at a time in order, either on a lazily started worker or through the main
 * dispatcher. Both ways share the queue and its mutex, and jobs run with the mutex released, so a
 * handler may post more work.
 */
#include "sdk/ads/EventThread.h"

#include "engine/core/Log.h"

namespace sdk {

EventThread::~EventThread() {
    if (!_threaded) {
        // Also runs jobs that these jobs post. Dispatcher steps still pending afterwards find
        // _life expired and do nothing.
        while (RunQueuedOne()) {
        }
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void EventThread::Post(std::function<void()> job) {
    if (!job) return;
    if (!_threaded) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        // One drain step per job, so jobs posted by a job run after it, as on a thread.
        _main.Post([this, alive = std::weak_ptr<void>(_life)] {
            if (!alive.expired()) RunQueuedOne();
        });
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // Starting under the lock keeps two first posters from creating two threads; the new one
        // blocks on the mutex until this scope ends.
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

void EventThread::WaitIdle() {
    if (!_threaded) return;
    std::unique_lock lock(_mutex);
    // An empty queue is not enough, as the last job may still be running. A job must not call
    // this, since it would wait for itself.
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

std::thread::id EventThread::id() const {
    std::lock_guard lock(_mutex);
    return _thread.get_id();
}

void EventThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        // Stop alone does not end the loop: with two jobs queued, both run first.
        if (_jobs.empty()) break;  // stopping, and nothing left to run
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        RunJob(job);
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

bool EventThread::RunQueuedOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(_mutex);
        if (_jobs.empty()) return false;
        job = std::move(_jobs.front());
        _jobs.pop_front();
    }
    RunJob(job);
    return true;
}

void EventThread::RunJob(std::function<void()>& job) const {
    try {
        job();
    } catch (const std::exception& e) {
        engine::Log::Errorf("{}: event handler failed: {}", _name, e.what());
    }
}

}  // namespace sdk
