#include "hosts/App.h"

#include "hosts/DataFolder.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/HeadlessHost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace hosts {

std::string SystemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            std::string s(v);
            if (auto colon = s.find(':'); colon != std::string::npos) s.resize(colon);
            return s;
        }
    return "en";
}

std::unique_ptr<engine::Engine> MakeEngine(const AppOptions& o) {
    engine::EngineOptions eo;
    eo.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    eo.prefs = std::make_unique<engine::SqlitePrefs>(eo.dataDir);
    if (!o.resources.empty()) eo.resourceDirs.push_back(o.resources);
    eo.resourceDirs.push_back(PR_PACKAGED_RESOURCES);
    eo.language = o.lang.empty() ? SystemLanguage() : o.lang;
    eo.editor = o.editor;
    eo.virtualClock = o.headless;
    if (!o.now.empty()) {
        auto p = engine::Clock::ParseIso8601(o.now);
        if (!p) throw std::invalid_argument("--now must be ISO-8601, such as 2026-12-23T10:00:00");
        eo.now = *p;
    }
    return std::make_unique<engine::Engine>(std::move(eo));
}

int RunApp(const AppOptions& o) {
    if (!o.resources.empty() && !std::filesystem::is_directory(o.resources)) {
        std::fprintf(stderr, "portal-riddles: --resources %s is not a folder\n", o.resources.string().c_str());
        return 2;
    }
    // Held until the engine and its store are gone (declared before them).
    std::unique_ptr<DataFolder> folder;
    AppOptions opened = o;
    try {
        folder = std::make_unique<DataFolder>(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
        opened.dataDir = folder->path();
    } catch (const DataFolderError& e) {
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<engine::Engine> engine;
    try {
        engine = MakeEngine(opened);
    } catch (const engine::StoreError& e) {
        // Never start over a store we cannot read: the player's progress is in it.
        std::fprintf(stderr, "portal-riddles: %s; the game stops so the file is not overwritten\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 2;
    }
    engine->dispatcher().BindToCurrentThread();
    try {
        return o.headless ? RunHeadless(*engine, o) : RunWindow(*engine, o);
    } catch (const std::exception& e) {
        // A service that cannot start (a settings record missing from the build) ends
        // the run with its own message instead of a crash.
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 3;
    }
}

}  // namespace hosts
