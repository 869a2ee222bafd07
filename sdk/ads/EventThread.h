#pragma once
// The thread a network raises its events on, as a vendor SDK's callbacks arrive on
// threads of its own. Work runs in the order posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

class EventThread {
public:
    explicit EventThread(std::string name) : _name(std::move(name)) {}
    // Runs what is still queued, then joins.
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Any thread. Starts the thread on first use. A failing job is logged.
    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests use it between frames).
    void WaitIdle();
    // The thread's id (a default id before the first Post).
    std::thread::id id() const;

private:
    void Run();

    std::string _name;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace sdk
