#pragma once
// The libcurl side of WebClient lives in a module of its own (libpr-web-curl.so, built from
// WebClient.cpp) that is opened on the first request instead of by the program loader:
// libcurl brings some thirty libraries with it, which would otherwise all load before
// main and hold up the first frame. Without the module every request fails with the
// reason, as with no network.
#include "engine/web/WebClient.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the module hands out; every function may run on any thread.
struct WebTransport {
    uint32_t abi = 0;
    size_t requestSize = 0, resultSize = 0;  // the module was built against the same records
    std::string (*initialise)() = nullptr;   // once, before anything else: "" or why it failed
    std::string (*refusal)(const WebRequest&) = nullptr;  // "" when the request may start
    WebResult (*perform)(const WebRequest&, const std::string& trustedPem, const std::atomic<bool>& closed) = nullptr;
};

inline constexpr uint32_t kWebTransportAbi = 1;
inline constexpr const char* kWebTransportModule = "libpr-web-curl.so";
inline constexpr const char* kWebTransportEntry = "pr_web_transport";

struct WebTransportLoad {
    const WebTransport* transport = nullptr;  // null when none could be loaded
    std::string error;                        // why not, naming each place tried
};

// Opens the first of `paths` that is a transport module of this build and initialises it.
// Not cached: LoadWebTransport is the game's way in.
WebTransportLoad LoadWebTransportFrom(const std::vector<std::string>& paths);

// Where the game looks for the module, in order: next to the executable, then in the
// build tree it was built in.
std::vector<std::string> WebTransportPlaces();

// Any thread. The module from the first of WebTransportPlaces that holds one, loaded on
// the first call only (later calls return the same outcome); a failure is logged once.
const WebTransportLoad& LoadWebTransport();

// Any thread. The outcome of LoadWebTransport when it has finished, else null (never waits).
const WebTransportLoad* WebTransportIfLoaded();

}  // namespace engine
