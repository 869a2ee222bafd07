// The web client in the browser: the page's fetch (XMLHttpRequest) instead of libcurl on
// worker threads, behind the same interface. The native build uses WebClientThreads.cpp
// and the libcurl module built from WebClient.cpp.
#ifdef __EMSCRIPTEN__
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

WebResult Failure(std::string error) {
    WebResult r;
    r.error = std::move(error);
    return r;
}

// Empty when the request may start, else the reason it is refused.
std::string Refusal(const WebRequest& request) {
    const std::string& url = request.url;
    if (url.find('\0') != std::string::npos) return "invalid URL: it contains a NUL byte";
    std::string scheme;
    for (char c : url.substr(0, url.find(':')))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool web = (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0 &&
                     url.size() > scheme.size() + 3;
    if (!web) return fmt::format("refused URL '{}': only http and https are allowed", url);
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return fmt::format("invalid URL '{}': it contains blanks or control characters", url);
    if (!std::isfinite(request.timeoutSeconds) || request.timeoutSeconds <= 0)
        return fmt::format("invalid time-out {} s for '{}'", request.timeoutSeconds, url);
    return {};
}

// What one transfer carries from Get to its callback (owned by the fetch until it ends).
struct Pending {
    size_t maxBodyBytes;
    std::string url;
    std::function<void(WebResult)> deliver;  // hands the result to the main thread
};

void Finish(emscripten_fetch_t* fetch, bool transferred) {
        std::unique_ptr<Pending> p(static_cast<Pending*>(fetch->userData));
        WebResult result;
        result.status = fetch->status;
        if (fetch->status == 0) {
            // The page tells a refused cross-origin read, a lost network and a time-out apart
            // only on its console: here they are one failure.
            result.error = fmt::format("request to '{}' failed: no answer (network error, time-out or a cross-origin "
                                       "read the page does not allow)",
                                       p->url);
        } else if (!transferred && (fetch->status < 400 || fetch->status > 599)) {
            result.error = fmt::format("request to '{}' failed with HTTP {}", p->url, fetch->status);
        } else if (static_cast<uint64_t>(fetch->numBytes) > p->maxBodyBytes) {
            result.error = fmt::format("body exceeds {} bytes", p->maxBodyBytes);
        } else {
            result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            if (fetch->status < 200 || fetch->status > 299)
                result.error = fmt::format("HTTP {}", fetch->status);
            else
                result.ok = true;
        }
        emscripten_fetch_close(fetch);
        p->deliver(std::move(result));
}

}  // namespace

WebClient::WebClient(Dispatcher& mainThread) : _main(mainThread), _shared(std::make_shared<Shared>()) {}

// The page's fetch is the transport: there is no module to load.
WebClient::WebClient(Dispatcher& mainThread, TransportLoader) : WebClient(mainThread) {}

WebClient::~WebClient() { _shared->closed = true; }

void WebClient::Get(WebRequest request, std::function<void(WebResult)> onDone) {
    ++_shared->inFlight;
    if (std::string why = Refusal(request); !why.empty()) {
        Deliver(std::move(onDone), Failure(std::move(why)));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs =
        static_cast<unsigned long>(std::clamp(std::ceil(request.timeoutSeconds * 1000.0), 1.0, double(INT32_MAX)));
    attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
    // A client that is gone (and whose results have all been drained) hears nothing more.
    auto deliver = [main = &_main, shared = std::weak_ptr<Shared>(_shared), onDone](WebResult result) mutable {
        auto s = shared.lock();
        if (!s || s->closed) return;
        main->Post([s, onDone = std::move(onDone), result = std::move(result)]() mutable {
            if (s->closed) return;
            --s->inFlight;
            if (onDone) onDone(std::move(result));
        });
    };
    auto pending = std::make_unique<Pending>(Pending{request.maxBodyBytes, request.url, std::move(deliver)});
    attr.userData = pending.get();
    if (!emscripten_fetch(&attr, request.url.c_str())) {
        Deliver(std::move(onDone), Failure(fmt::format("cannot start a request to '{}'", request.url)));
        return;
    }
    pending.release();  // the fetch's callbacks own it now
}

size_t WebClient::InFlight() const { return _shared->inFlight.load(); }

// The page checks certificates against the browser's own store, which a page cannot replace.
void WebClient::SetTrustedCertificates(std::string pem) {
    if (!pem.empty()) Log::Warning("web: the browser's certificate store applies; the given certificates are not used");
}

void WebClient::Deliver(std::function<void(WebResult)> onDone, WebResult result) {
    _main.Post([shared = _shared, onDone = std::move(onDone), result = std::move(result)]() mutable {
        if (shared->closed) return;
        --shared->inFlight;
        if (onDone) onDone(std::move(result));
    });
}

void WebClient::JoinFinished() {}

}  // namespace engine
#endif
