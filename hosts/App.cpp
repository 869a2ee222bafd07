/*
 * Turns parsed options into one run of the program and its exit status. RunApp checks the options,
 * takes the data folder, gets an engine (from MakeEngine when headless, through StartWindow
 * otherwise), binds its dispatcher to the calling thread and hands over to RunHeadless or
 * RunWindow. Status 2 means unusable options or an engine that could not be made, 1 a data folder
 * or store that could not be had, 3 an exception from the first scene or the running host;
 * otherwise the host's own result is returned.
 */
#include "hosts/App.h"

#include "hosts/DataFolder.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/HeadlessHost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace hosts {

std::string SystemLanguage() {
    // The first variable that is set and not empty wins, so an empty LANGUAGE falls through to
    // LC_ALL.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            std::string s(v);
            // LANGUAGE may hold a list: "de:en" gives "de". A value such as "de_DE.UTF-8" has no
            // colon and is returned whole.
            if (auto colon = s.find(':'); colon != std::string::npos) s.resize(colon);
            return s;
        }
    return "en";
}

namespace {

// The years the wall clock can hold without overflowing anything that counts from 1970.
constexpr int kFirstYear = 1970, kLastYear = 2200;

std::optional<std::string> CheckNow(const std::string& now) {
    const std::string format = "--now must be ISO-8601, such as 2026-12-23T10:00:00";
    int year = 0, used = 0;
    // %n stores how many characters were read and is not counted in sscanf's result, so 1 means
    // the year was read. "226-01-01" stops after three characters and fails here; "12026-01-01"
    // reads as 1202 and is turned down by the range below.
    if (std::sscanf(now.c_str(), "%4d%n", &year, &used) != 1 || used != 4) return format;
    // Checked before parsing: the parse itself overflows outside these years.
    if (year < kFirstYear || year > kLastYear)
        return fmt::format("--now {}: the year must be {} to {}", now, kFirstYear, kLastYear);
    if (!engine::Clock::ParseIso8601(now)) return format;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckOptions(const AppOptions& o) {
    namespace fs = std::filesystem;
    if (!o.now.empty())
        if (auto bad = CheckNow(o.now)) return bad;
    if (!o.resources.empty() && !fs::is_directory(o.resources))
        return fmt::format("--resources {} is not a folder", o.resources.string());
    if (!o.script.empty() && o.script != "-") {
        // With an error code these calls do not throw; a path that cannot be examined ends up
        // reported as no such file.
        std::error_code ec;
        if (fs::is_directory(o.script, ec)) return fmt::format("--script {} is a folder, not a script file", o.script);
        if (!fs::exists(o.script, ec)) return fmt::format("--script {}: no such file", o.script);
    }
    if (!o.script.empty() && o.listen) return "choose one of --script and --listen: both are the driver's input";
    if (!o.record.empty()) {
        if (o.headless) return "--record records a person in the window; it does not go with --headless";
        if (!o.script.empty() || o.listen) return "--record records a person, not the driver: drop --script / --listen";
    }
    // A frame count of 0 means no limit, so it passes here with every kind of run.
    if (o.frames && o.headless && (!o.script.empty() || o.listen))
        return "--frames ends a window run (or a headless run without a script), not a headless script";
    return std::nullopt;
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
        // Checked again because MakeEngine can be called without CheckOptions; the dereference on
        // the next line relies on the text having parsed.
        if (auto bad = CheckNow(o.now)) throw std::invalid_argument(*bad);
        eo.now = *engine::Clock::ParseIso8601(o.now);
    }
    return std::make_unique<engine::Engine>(std::move(eo));
}

int RunApp(const AppOptions& o) {
    if (auto bad = CheckOptions(o)) {
        std::fprintf(stderr, "portal-riddles: %s\n", bad->c_str());
        return 2;
    }
    // Held until the engine and its store are gone (declared before them).
    std::unique_ptr<DataFolder> folder;
    // The copy carries the folder that is actually locked, so MakeEngine opens the store there
    // instead of working out the default a second time.
    AppOptions opened = o;
    try {
        // DefaultDataDir throws DataFolderError too, so it has to be called inside this try.
        folder = std::make_unique<DataFolder>(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
        opened.dataDir = folder->path();
    } catch (const DataFolderError& e) {
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<engine::Engine> engine;
    WindowStart window;
    try {
        if (o.headless) {
            engine = MakeEngine(opened);
        } else {
            window = StartWindow(opened);
            engine = std::move(window.engine);
        }
    } catch (const engine::StoreError& e) {
        // Never start over a store we cannot read: the player's progress is in it.
        std::fprintf(stderr, "portal-riddles: %s; the game stops so the file is not overwritten\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 2;
    }
    // StartWindow has already done this for a window run; a headless engine is bound here, before
    // its host starts.
    engine->dispatcher().BindToCurrentThread();
    try {
        if (o.headless) return RunHeadless(*engine, o);
        // Rethrown here and not beside StartWindow, so that a failing first scene ends with status
        // 3 instead of the 2 used for an engine that could not be made.
        if (window.sceneError) std::rethrow_exception(window.sceneError);
        return RunWindow(*engine, o, std::move(window.window));
    } catch (const std::exception& e) {
        // A service that cannot start (a settings record missing from the build) ends
        // the run with its own message instead of a crash.
        std::fprintf(stderr, "portal-riddles: %s\n", e.what());
        return 3;
    }
}

}  // namespace hosts
