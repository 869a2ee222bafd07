#pragma once
// An engine set up for the remote-configuration library, with a loopback server answering
// the remote values.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/store/SqlitePrefs.h"
#include "sdk/remote/RemoteConfig.h"
#include "support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace remotetest {

constexpr double kFrame = 1.0 / 60.0;

struct WorldOptions {
    std::string url = {};  // the remote values' address; empty: none set
    std::string version = "1.0.0";
    std::filesystem::path dataDir = {};  // with a folder, the store and the SDK's cache live there
    bool logger = true;
    bool settings = true;  // false: no settings record anywhere
    std::filesystem::path emptyResources = {};
};

inline engine::EngineOptions Options(const WorldOptions& o) {
    engine::EngineOptions e;
    e.appVersion = o.version;
    e.dataDir = o.dataDir;
    if (!o.settings) e.resourceDirs = {o.emptyResources};
    if (!o.dataDir.empty()) e.prefs = std::make_unique<engine::SqlitePrefs>(o.dataDir);
    return e;
}

struct RemoteWorld {
    explicit RemoteWorld(const WorldOptions& o = {}) : engine(Options(o)) {
        if (o.settings)
            engine.resources().Put("Halvane Remote Settings", {{"ProjectNameForVariable", "demo"},
                                                               {"PrivacyPolicyVariable", "privacy"},
                                                               {"IsLoggerEnabled", o.logger}});
        engine.resources().Put(sdk::remote::RemoteConfigSettings::RecordName, {{"url", o.url}});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Runs frames until done() holds; the network is real, so this waits on real time.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::Engine engine;
};

// Answers "/values" with the given JSON body.
inline testsupport::LoopbackServer::Handler Serving(std::string body) {
    return [body](const std::string& path) -> std::optional<std::string> {
        if (path == "/values") return testsupport::LoopbackServer::Ok(body);
        if (path == "/silent") return std::nullopt;
        return testsupport::LoopbackServer::Status("500 Internal Server Error", "broken");
    };
}

}  // namespace remotetest
