// The libcurl side of WebClient, built as the module libpr-web-curl.so (see WebTransport.h).
#include "engine/web/WebTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// What the libcurl callbacks share for one request: the bytes received, their limit, whether it
// was hit, and the client's closing flag, which is borrowed and must outlive the transfer.
struct Body {
    std::string data;
    size_t cap = 0;
    bool overflow = false;
    const std::atomic<bool>* closed = nullptr;
};

size_t OnData(char* ptr, size_t size, size_t nmemb, void* user) {
    auto& body = *static_cast<Body*>(user);
    size_t n = size * nmemb;
    // data never grows past cap, so the subtraction cannot wrap. With cap 10 and 8 bytes held, a
    // chunk of 3 exceeds the 2 left and is refused whole.
    if (n > body.cap - body.data.size()) {
        body.overflow = true;
        return 0;  // anything short of n aborts the transfer
    }
    body.data.append(ptr, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A closing client aborts its transfers; libcurl calls this at least about once a second.
    return static_cast<Body*>(user)->closed->load() ? 1 : 0;
}

// The URL's scheme in lower case, or "" when it does not parse.
std::string SchemeOf(const std::string& address) {
    // c_str() would end at the NUL, and the scheme would be judged on a shorter address than the
    // one given.
    if (address.find('\0') != std::string::npos) return {};
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // Flags of 0 let libcurl guess nothing, so an address without a scheme does not parse and
    // yields an empty string.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return {};
    char* raw = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK) return {};
    std::string scheme = raw;
    curl_free(raw);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// Empty when the request may start, else the reason it is refused.
std::string Refusal(const WebRequest& request) {
    if (request.url.find('\0') != std::string::npos) return "invalid URL: it contains a NUL byte";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return "out of memory";
    if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0))
        return fmt::format("invalid URL '{}': {}", request.url, curl_url_strerror(rc));
    if (!IsWebScheme(SchemeOf(request.url)))
        return fmt::format("refused URL '{}': only http and https are allowed", request.url);
    // libcurl reads a time-out of 0 as "never", and a NaN or huge one would not convert.
    if (!std::isfinite(request.timeoutSeconds) || request.timeoutSeconds <= 0)
        return fmt::format("invalid time-out {} s for '{}'", request.timeoutSeconds, request.url);
    // Zero passes: libcurl takes it as no low-speed check.
    if (request.lowSpeedBytesPerSecond < 0 || request.lowSpeedSeconds < 0)
        return fmt::format("invalid low-speed limit for '{}'", request.url);
    return {};
}

using Clock = std::chrono::steady_clock;

// Redirects are followed here rather than by libcurl, which cannot refuse a step down from
// https to http; one deadline covers every hop.
WebResult Perform(const WebRequest& request, const std::string& trustedPem, const std::atomic<bool>& closed) {
    WebResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "cannot create a transfer";
        return result;
    }
    Body body;
    body.cap = request.maxBodyBytes;
    body.closed = &closed;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const auto started = Clock::now();
    // At most about 24 days, so the milliseconds below always fit a long.
    const auto deadline =
        started + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(std::min(request.timeoutSeconds, double(INT32_MAX) / 1000.0)));
    // A limit above INT64_MAX would not fit curl_off_t, hence the clamp. This limit stops a body
    // whose announced length is too large; OnData catches one that outgrows the cap unannounced.
    curl_off_t maxFile = request.maxBodyBytes > uint64_t(INT64_MAX) ? INT64_MAX : curl_off_t(request.maxBodyBytes);
    curl_blob trust{const_cast<char*>(trustedPem.data()), trustedPem.size(), CURL_BLOB_COPY};

    CURL* h = curl.get();
    CURLcode setup = CURLE_OK;
    // The first failure sticks and turns later calls into no-ops, so one check after a batch
    // covers it. curl_easy_setopt is variadic and does not convert its argument, which is why
    // numbers are written as 0L, not 0.
    auto set = [&](CURLoption option, auto value) {
        if (setup == CURLE_OK) setup = curl_easy_setopt(h, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // With a bundle given, the default certificate directory is cleared so that it adds no further
    // roots. An empty bundle leaves libcurl's defaults in place.
    if (!trustedPem.empty()) {
        set(CURLOPT_CAINFO_BLOB, &trust);
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    set(CURLOPT_MAXFILESIZE_LARGE, maxFile);
    set(CURLOPT_USERAGENT, "portal-riddles/" PR_APP_VERSION);
    set(CURLOPT_WRITEFUNCTION, &OnData);
    set(CURLOPT_WRITEDATA, &body);
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, &body);
    set(CURLOPT_NOPROGRESS, 0L);
    if (setup != CURLE_OK) {
        // Never run a transfer that lacks one of its safety settings.
        result.error = fmt::format("cannot set up the request: {}", curl_easy_strerror(setup));
        return result;
    }

    std::string url = request.url;
    std::string scheme = SchemeOf(url);
    for (int hop = 0;; ++hop) {
        // Rounded up because 0 means no time-out to libcurl: 0.4 ms left becomes 1, while a passed
        // deadline gives 0 or less and stops below. Each hop gets what the earlier ones left: 10 s
        // with 4 s spent leaves 6000 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || closed) {
            result.error = fmt::format("Operation timed out after {} ms, {} redirects followed",
                                       std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count(),
                                       hop);
            return result;
        }
        // Drops the body of the redirect just followed, so each hop has the whole cap again.
        body.data.clear();
        errorBuffer[0] = '\0';
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        if (setup != CURLE_OK) {
            result.error = fmt::format("cannot set up the request: {}", curl_easy_strerror(setup));
            return result;
        }

        CURLcode rc = curl_easy_perform(h);
        result.status = 0;
        // Read before the error checks, so a failed transfer still reports any status it received.
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
        // Must precede the rc test: a refused chunk comes back as a plain write error, which would
        // hide the real reason.
        if (body.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
            result.error = fmt::format("body exceeds {} bytes", request.maxBodyBytes);
            return result;
        }
        if (rc != CURLE_OK) {
            result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
            return result;
        }
        char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (result.status >= 300 && result.status <= 399 && location) {
            // Copied because libcurl owns the string and may free it when the handle runs again.
            // It is already absolute, even if the server sent a relative address.
            const std::string next = location;
            const std::string nextScheme = SchemeOf(next);
            if (!IsWebScheme(nextScheme)) {
                result.error = fmt::format("refused redirect to '{}': only http and https are allowed", next);
            } else if (scheme == "https" && nextScheme == "http") {
                result.error = fmt::format("refused redirect from https down to http: '{}'", next);
            } else if (hop >= WebClient::MaxRedirects) {
                // hop counts redirects already followed. If the limit were 5, hops 0 to 4 could
                // follow one and hop 5 would stop here, after six requests.
                result.error = fmt::format("gave up after {} redirects", WebClient::MaxRedirects);
            } else {
                url = next;
                scheme = nextScheme;
                continue;
            }
            return result;
        }
        // A 3xx without a target lands here too and becomes an error such as HTTP 304, with its
        // body kept for the caller.
        if (result.status < 200 || result.status > 299) {
            result.error = fmt::format("HTTP {}", result.status);
            result.body = std::move(body.data);
        } else {
            result.ok = true;
            result.body = std::move(body.data);
        }
        return result;
    }
}

std::string Initialise() {
    if (CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT))
        return fmt::format("cannot initialise libcurl: {}", curl_easy_strerror(rc));
    return {};
}

}  // namespace
}  // namespace engine

// C linkage keeps the name unmangled, so it can be looked up by name once the module is loaded.
extern "C" __attribute__((visibility("default"))) const engine::WebTransport* pr_web_transport() {
    // The ABI number and struct sizes let the loading side detect a mismatch before calling
    // anything. Being static, the table lives as long as the module stays loaded.
    static const engine::WebTransport transport{engine::kWebTransportAbi, sizeof(engine::WebRequest),
                                                sizeof(engine::WebResult), &engine::Initialise, &engine::Refusal,
                                                &engine::Perform};
    return &transport;
}
