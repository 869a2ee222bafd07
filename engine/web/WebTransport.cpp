// The browser has no modules to open: its web client is WebClientFetch.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/web/WebTransport.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

// Returns an empty string on success. out.transport is set only after every check and initialise
// have passed, so the caller can take a non-null transport as ready to use.
std::string Opened(void* handle, const std::string& path, WebTransportLoad& out) {
    using Entry = const WebTransport* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kWebTransportEntry));
    if (!entry) return fmt::format("{}: no {} in it", path, kWebTransportEntry);
    const WebTransport* t = entry();
    // The abi test comes before the other fields because || stops at the first mismatch, and the
    // rest of the table is readable only when its layout agrees. The two sizes matter because both
    // records cross the module boundary.
    if (!t || t->abi != kWebTransportAbi || t->requestSize != sizeof(WebRequest) ||
        t->resultSize != sizeof(WebResult) || !t->initialise || !t->refusal || !t->perform)
        return fmt::format("{}: built for another version of the game", path);
    if (std::string why = t->initialise(); !why.empty()) return fmt::format("{}: {}", path, why);
    out.transport = t;
    return {};
}

}  // namespace

WebTransportLoad LoadWebTransportFrom(const std::vector<std::string>& paths) {
    WebTransportLoad out;
    for (const std::string& path : paths) {
        // Never closed: libcurl keeps global state and threads may still run in it.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        std::string why;
        if (!handle) {
            const char* e = dlerror();
            why = e ? e : path + ": cannot be opened";
        } else {
            why = Opened(handle, path, out);
        }
        // Reasons gathered from earlier paths are dropped once one succeeds; otherwise they add up
        // as "first; second", in the order tried.
        if (out.transport) {
            out.error.clear();
            return out;
        }
        if (!out.error.empty()) out.error += "; ";
        out.error += why;
    }
    if (paths.empty()) out.error = "no place to look for it";
    return out;
}

std::vector<std::string> WebTransportPlaces() {
    std::vector<std::string> places;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back((self.parent_path() / kWebTransportModule).string());
#ifdef PR_WEB_MODULE_DIR
    const std::string built = (std::filesystem::path(PR_WEB_MODULE_DIR) / kWebTransportModule).string();
    // When the executable sits in the build directory both places are the same path, which would
    // be tried and reported twice.
    if (places.empty() || places.front() != built) places.push_back(built);
#endif
    return places;
}

namespace {

struct Loaded {
    std::once_flag once;
    std::atomic<bool> done{false};
    WebTransportLoad load;
};

Loaded& State() {
    static Loaded state;
    return state;
}

}  // namespace

const WebTransportLoad& LoadWebTransport() {
    Loaded& s = State();
    // Threads arriving during the first load block here until it ends, so afterwards load can be
    // read without a lock.
    std::call_once(s.once, [&s] {
        s.load = LoadWebTransportFrom(WebTransportPlaces());
        if (!s.load.transport)
            Log::Errorf("web: cannot load the network module ({}); every web request fails, the game goes on offline",
                        s.load.error);
        // Set last, and for a failed load too: WebTransportIfLoaded reads load only after seeing
        // this flag, so it never meets a half-written outcome.
        s.done = true;
    });
    return s.load;
}

const WebTransportLoad* WebTransportIfLoaded() {
    Loaded& s = State();
    return s.done ? &s.load : nullptr;
}

}  // namespace engine
#endif
