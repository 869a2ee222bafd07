#pragma once
// HTTP(S) GET requests run on worker threads; each result is handed to the main thread.
#include "engine/core/Dispatcher.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct WebTransportLoad;

struct WebRequest {
    std::string url;  // http:// or https:// only
    double timeoutSeconds = 10;  // whole transfer, redirects included
    size_t maxBodyBytes = 1 << 20;
    // A transfer averaging fewer bytes a second than this over lowSpeedSeconds is dropped
    // before its time-out: a trickling server holds no worker for long (0 turns it off).
    long lowSpeedBytesPerSecond = 32;
    long lowSpeedSeconds = 10;
};

struct WebResult {
    bool ok = false;  // transfer completed with a 2xx status
    long status = 0;  // HTTP status of the last response, 0 when none arrived
    std::string body;
    std::string error;  // empty when ok
};

class WebClient {
public:
    // mainThread must outlive the client; results are posted through it.
    explicit WebClient(Dispatcher& mainThread);
    // Where the transport comes from (tests: one that is missing). Called on worker threads
    // until one has returned; what it returns must outlive the client.
    using TransportLoader = std::function<const WebTransportLoad&()>;
    WebClient(Dispatcher& mainThread, TransportLoader load);
    // Main thread. Aborts transfers still running and joins their threads; no onDone runs afterwards.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Any thread. Starts a GET on a worker thread; onDone runs once, on the main thread, at a
    // later Drain (never inside Get), also for a request refused up front.
    void Get(WebRequest request, std::function<void(WebResult)> onDone);
    // Requests whose onDone has not run yet.
    size_t InFlight() const;
    // Any thread. Requests started later trust only these certificates (PEM text) instead of
    // the system's store, as for a private CA; empty restores the system's. Checks stay on.
    void SetTrustedCertificates(std::string pem);

    // Redirects followed at most; http and https only, never from https down to http.
    static constexpr int MaxRedirects = 10;

private:
    // What workers and posted results share with the client; outlives it in the dispatcher's queue.
    struct Shared {
        std::atomic<bool> closed{false};
        std::atomic<size_t> inFlight{0};
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void Deliver(std::function<void(WebResult)> onDone, WebResult result);
    void JoinFinished();

    Dispatcher& _main;
    std::shared_ptr<Shared> _shared;
    std::mutex _mutex;
    std::list<Worker> _workers;
    std::string _trustedPem;  // under _mutex
    TransportLoader _load;
    std::atomic<const WebTransportLoad*> _transport{nullptr};  // once a worker has loaded it
};

}  // namespace engine
