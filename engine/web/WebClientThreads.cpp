// WebClient's worker threads and hand-over to the main thread; the transfers themselves run
// in the transport module (WebTransport.h), opened by the first request's worker. The
// browser build has its own (WebClientFetch.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/web/WebClient.h"

#include "engine/web/WebTransport.h"

#include <fmt/format.h>

#include <system_error>

namespace engine {
namespace {

WebResult Failure(std::string error) {
    WebResult r;
    r.error = std::move(error);
    return r;
}

WebResult NoTransport(const WebTransportLoad& load) { return Failure("no network module: " + load.error); }

}  // namespace

WebClient::WebClient(Dispatcher& mainThread) : WebClient(mainThread, &LoadWebTransport) {}

WebClient::WebClient(Dispatcher& mainThread, TransportLoader load)
    : _main(mainThread), _shared(std::make_shared<Shared>()), _load(std::move(load)) {}

WebClient::~WebClient() {
    _shared->closed = true;
    std::list<Worker> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (auto& w : workers) w.thread.join();
}

void WebClient::Get(WebRequest request, std::function<void(WebResult)> onDone) {
    ++_shared->inFlight;
    // Until the transport is loaded its worker checks the request too, so the caller
    // never waits for the module.
    const WebTransportLoad* ready = _transport.load();
    if (ready && !ready->transport) {
        Deliver(std::move(onDone), NoTransport(*ready));
        return;
    }
    if (ready) {
        if (std::string why = ready->transport->refusal(request); !why.empty()) {
            Deliver(std::move(onDone), Failure(std::move(why)));
            return;
        }
    }
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(_mutex);
    try {
        std::thread thread([this, ready, request = std::move(request), trust = _trustedPem, onDone, finished]() mutable {
            const WebTransportLoad& load = ready ? *ready : _load();
            if (!ready) _transport = &load;
            if (!load.transport) {
                Deliver(std::move(onDone), NoTransport(load));
            } else if (std::string why = ready ? std::string() : load.transport->refusal(request); !why.empty()) {
                Deliver(std::move(onDone), Failure(std::move(why)));
            } else {
                Deliver(std::move(onDone), load.transport->perform(request, trust, _shared->closed));
            }
            *finished = true;
        });
        _workers.push_back(Worker{std::move(thread), std::move(finished)});
    } catch (const std::system_error& e) {
        Deliver(std::move(onDone), Failure(fmt::format("cannot start a worker thread: {}", e.what())));
    }
}
size_t WebClient::InFlight() const { return _shared->inFlight.load(); }

void WebClient::SetTrustedCertificates(std::string pem) {
    std::lock_guard lock(_mutex);
    _trustedPem = std::move(pem);
}

void WebClient::Deliver(std::function<void(WebResult)> onDone, WebResult result) {
    _main.Post([shared = _shared, onDone = std::move(onDone), result = std::move(result)]() mutable {
        // Checked on the main thread, where the client is destroyed, so this cannot race.
        if (shared->closed) return;
        --shared->inFlight;
        if (onDone) onDone(std::move(result));
    });
}

void WebClient::JoinFinished() {
    std::lock_guard lock(_mutex);
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
#endif
