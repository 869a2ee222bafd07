#pragma once
// The thread a network raises its events on, as a vendor SDK's callbacks arrive on
// threads of its own. Work runs in the order posted. Where the build has no threads, the
// work goes to the main thread's dispatcher instead, still later and in order.
#include "engine/core/Dispatcher.h"
#include "engine/core/Threads.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

class EventThread {
public:
    // Without a thread (threaded false), jobs run at the dispatcher's next Drain.
    explicit EventThread(std::string name, engine::Dispatcher& mainThread, bool threaded = engine::kThreadsAvailable)
        : _name(std::move(name)), _main(mainThread), _threaded(threaded) {}
    // Runs what is still queued, then joins.
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Any thread. Starts the thread on first use. A failing job is logged.
    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests use it between frames); without a
    // thread it returns at once, the jobs running at the next Drain.
    void WaitIdle();
    // The thread's id (a default id before the first Post, or with no thread).
    std::thread::id id() const;

private:
    void Run();
    void RunJob(std::function<void()>& job) const;
    // Thread-less: runs the oldest queued job; false when there was none.
    bool RunQueuedOne();

    std::string _name;
    engine::Dispatcher& _main;
    bool _threaded;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;
    bool _stop = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);  // thread-less: drain steps skip a gone queue
    std::thread _thread;
};

}  // namespace sdk
