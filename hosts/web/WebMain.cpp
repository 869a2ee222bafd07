// The game in a browser page: the window host's drawing, fonts, sound and input on the
// page's canvas, one engine frame per animation frame, the store kept in IndexedDB.
//
//   1. the page's side (JavaScript called from here)
//   2. the running game and its frame
//   3. entry points the page calls
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/PersistedPrefs.h"
#include "engine/store/SqlitePrefs.h"
#include "hosts/GameInstall.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/Scan.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// ------------------------------------------------------------ 1. the page's side

// Hands what changed in /data to IndexedDB, in IndexedDB's own format for the mount, in
// one transaction issued before this returns: a page that goes away right after still
// commits it (a whole FS.syncfs first reads IndexedDB and would be cut off). The page
// answers through pr_web_sync_done once the transaction has committed.
EM_JS(void, pr_js_syncfs, (int id), {
    var done = function(ok) { Module._pr_web_sync_done(id, ok ? 1 : 0); };
    var db = IDBFS.dbs["/data"];
    if (!db || !Module.prSynced) {
        FS.syncfs(false, function(err) {
            if (err) console.error("store: cannot write to IndexedDB: " + err);
            done(!err);
        });
        return;
    }
    var now = {};
    var walk = function(path) {
        var stat = FS.stat(path);
        now[path] = stat.mtime.getTime() + ":" + stat.size;
        if (FS.isDir(stat.mode))
            FS.readdir(path).forEach(function(name) {
                if (name !== "." && name !== "..") walk(path + "/" + name);
            });
    };
    try {
        walk("/data");
        var tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(now).forEach(function(path) {
            if (path === "/data" || Module.prSynced[path] === now[path]) return;
            IDBFS.loadLocalEntry(path, function(err, entry) {
                if (err) throw err;
                store.put(entry, path);
            });
        });
        Object.keys(Module.prSynced).forEach(function(path) {
            if (!(path in now)) store.delete(path);
        });
        var before = Module.prSynced;
        Module.prSynced = now;
        tx.oncomplete = function() { done(true); };
        tx.onabort = function() {
            console.error("store: IndexedDB refused the write: " + tx.error);
            Module.prSynced = {};  // unknown what landed: the next sync writes everything
            done(false);
        };
    } catch (e) {
        console.error("store: cannot write to IndexedDB: " + e);
        Module.prSynced = {};
        done(false);
    }
});

// The language the page asks for (?lang=xx), else the browser's; a new malloc'ed string.
EM_JS(char*, pr_js_language, (), {
    var lang = new URLSearchParams(location.search).get("lang") || navigator.language || "en";
    var n = lengthBytesUTF8(lang) + 1;
    var p = _malloc(n);
    stringToUTF8(lang, p, n);
    return p;
});

// Opens an http(s) address in a new tab, with no hold on this page.
EM_JS(void, pr_js_open, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// Milestones the page's tests and benchmarks read (Module.prShown[scene] = ms since load).
EM_JS(void, pr_js_scene_shown, (const char* scene), {
    Module.prShown = Module.prShown || {};
    var name = UTF8ToString(scene);
    if (!(name in Module.prShown)) Module.prShown[name] = performance.now();
    if (Module.onSceneShown) Module.onSceneShown(name);
});

EM_JS(void, pr_js_store_state, (double written, double kept), {
    Module.prStore = {written: written, kept: kept};
});

EM_JS(void, pr_js_fatal, (const char* text), {
    var line = UTF8ToString(text);
    console.error(line);
    if (Module.onFatal) Module.onFatal(line);
});

// ------------------------------------------------------------ 2. the running game

constexpr const char* kDataDir = "/data/portal-riddles";  // inside the IndexedDB mount
constexpr const char* kFonts = "/assets/fonts";
constexpr const char* kPictures = "/assets/pictures";

struct WebGame {
    std::unique_ptr<engine::Engine> engine;
    engine::PersistedPrefs* prefs = nullptr;
    desktop::WindowPtr window;
    desktop::RendererPtr sdl;
    std::unique_ptr<desktop::SdlRenderer> renderer;
    std::unique_ptr<desktop::DesktopInput> input;
    desktop::SdlAudio* audio = nullptr;
    bool audioTried = false;
    bool shown = false;
    double openedAt = 0, last = 0;
    bool firstFrame = true;
    std::string shownScene;
    std::map<int, std::function<void(bool)>> syncs;
    int nextSync = 1;
    bool canSync = true;  // false when the saved game could not be read: never overwrite it
};

// The page runs one game, which lives as long as the page.
std::unique_ptr<WebGame>& Game() {
    static std::unique_ptr<WebGame> game;
    return game;
}

double Now() { return emscripten_get_now() / 1000.0; }

desktop::Viewport WindowViewport(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return desktop::Viewport::Fit(w, h);
}

void ReportStore(WebGame& g) {
    if (g.prefs) pr_js_store_state(static_cast<double>(g.prefs->written()), static_cast<double>(g.prefs->kept()));
}

void Present(WebGame& g) {
    auto& r = *g.renderer;
    if (!g.shown) {
        // No empty first frame: wait for a scene that draws, but not for ever.
        if (!r.frameHasContent() && Now() - g.openedAt < 1.0) return;
        if (!r.frameChanged()) {
            r.Invalidate();
            desktop::DrawScene(*g.engine, r);
        }
        g.shown = true;
    } else if (!r.frameChanged()) {
        return;
    }
    r.Present();
    if (g.engine->activeScene() != g.shownScene) {
        g.shownScene = g.engine->activeScene();
        pr_js_scene_shown(g.shownScene.c_str());
    }
}

void OpenAudio(WebGame& g) {
    if (std::exchange(g.audioTried, true)) return;
    // The page lets sound start only after a tap; the audio context resumes on the first one.
    if (auto backend = desktop::SdlAudio::Open()) {
        g.audio = backend.get();
        g.engine->audio().SetBackend(std::move(backend));
    }
}

void Stop(WebGame& g) {
    emscripten_cancel_main_loop();
    if (g.prefs) g.prefs->Flush();
    g.engine->audio().SetBackend(nullptr);
    engine::Log::Infof("web: the game has ended");
}

void Frame() {
    WebGame& g = *Game();
    bool quit = false;
    SDL_Event ev;
    while (!quit && SDL_PollEvent(&ev)) {
        const auto result = g.input->Handle(ev, WindowViewport(g.window.get()));
        if (result == desktop::DesktopInput::Result::Quit) quit = true;
        if (result == desktop::DesktopInput::Result::Redraw) g.renderer->Invalidate();
    }
    if (quit || g.engine->quitRequested()) return Stop(g);
    if (!g.input->inBackground()) {
        const double now = Now();
        const int fps = g.engine->device().targetFrameRate();
        const double period = 1.0 / (fps > 0 ? fps : 60);
        // A tab left in the background or a long stall counts as one slow frame.
        const double dt = g.firstFrame ? period : std::clamp(now - g.last, 0.0, 0.1);
        g.last = now;
        g.firstFrame = false;
        g.engine->Frame(dt);
        g.input->AfterFrame();
        Present(g);
        if (g.shown) OpenAudio(g);
        if (g.engine->quitRequested()) return Stop(g);
    }
    // Whatever this frame committed goes on to IndexedDB now, not at some later frame.
    if (g.prefs) g.prefs->Flush();
    ReportStore(g);
}

engine::PersistedPrefs::SyncFn SyncToIndexedDb() {
    return [](std::function<void(bool)> done) {
        WebGame& g = *Game();
        if (!g.canSync) return done(false);
        const int id = g.nextSync++;
        g.syncs[id] = std::move(done);
        pr_js_syncfs(id);
    };
}

bool Start(bool restored) {
    auto game = std::make_unique<WebGame>();
    WebGame& g = *game;
    Game() = std::move(game);
    g.canSync = restored;
    if (!restored)
        engine::Log::Errorf("store: the saved game could not be read from IndexedDB; this visit plays without saving");

    engine::EngineOptions eo;
    eo.dataDir = kDataDir;
    try {
        auto prefs = std::make_unique<engine::PersistedPrefs>(std::make_unique<engine::SqlitePrefs>(eo.dataDir),
                                                              SyncToIndexedDb());
        g.prefs = prefs.get();
        eo.prefs = std::move(prefs);
    } catch (const engine::StoreError& e) {
        // Never start over a store we cannot read: the player's progress is in it.
        pr_js_fatal(fmt::format("portal-riddles: {}; the game stops so the saved game is not overwritten", e.what())
                        .c_str());
        return false;
    }
    eo.resourceDirs.push_back(PR_PACKAGED_RESOURCES);
    char* lang = pr_js_language();
    eo.language = lang ? lang : "en";
    std::free(lang);
    eo.virtualClock = false;
    g.engine = std::make_unique<engine::Engine>(std::move(eo));
    engine::Engine& e = *g.engine;
    e.dispatcher().BindToCurrentThread();

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        pr_js_fatal(fmt::format("video: cannot use the page's canvas ({})", SDL_GetError()).c_str());
        return false;
    }
    double cssW = 540, cssH = 960;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    g.window.reset(SDL_CreateWindow("Portal Riddles", 0, 0, std::max(90, static_cast<int>(cssW)),
                                    std::max(160, static_cast<int>(cssH)),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (g.window) g.sdl.reset(SDL_CreateRenderer(g.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!g.sdl) {
        pr_js_fatal(fmt::format("video: cannot draw on the page's canvas ({})", SDL_GetError()).c_str());
        return false;
    }

    try {
        const std::string first = hosts::InstallContent(e, false);
        e.LoadSceneNow(first);
    } catch (const std::exception& ex) {
        pr_js_fatal(fmt::format("portal-riddles: {}", ex.what()).c_str());
        return false;
    }
    for (auto& clip : desktop::SynthesizeGameSoundsSoon().get()) e.audio().AddClip(std::move(clip));
    auto& fonts = e.Get<desktop::FontSystem>().fonts;
    fonts = std::make_shared<desktop::FontBook>(desktop::FontBookOptions{{kFonts}, false});
    fonts->UseEmojiAtlas(kPictures);
    desktop::InstallFonts(e);
    g.renderer = std::make_unique<desktop::SdlRenderer>(g.sdl.get(), *fonts, desktop::ScenePictures(e));
    e.device().SetUrlOpener([](const std::string& url) {
        if (engine::Device::IsWebAddress(url)) pr_js_open(url.c_str());
    });
    g.input = std::make_unique<desktop::DesktopInput>(e);
    g.input->OnBackground([](bool away) {
        WebGame& g = *Game();
        if (g.audio) g.audio->SetPaused(away);
        // Leaving may be the last chance the page gets: hand the store on now.
        if (away && g.prefs) g.prefs->Flush(true);
    });
    e.SetRenderHook([] {
        WebGame& g = *Game();
        desktop::DrawScene(*g.engine, *g.renderer);
    });
    g.openedAt = g.last = Now();
    emscripten_set_main_loop(Frame, 0, false);
    return true;
}

// The window event the desktop host gets when the window hides or comes back.
void PushWindowEvent(Uint8 event) {
    WebGame* g = Game().get();
    if (!g || !g->window) return;
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    ev.window.windowID = SDL_GetWindowID(g->window.get());
    SDL_PushEvent(&ev);
}

}  // namespace

// ------------------------------------------------------------ 3. entry points the page calls

extern "C" {

// The saved files are read (restored = 1) or could not be (0): the game starts.
EMSCRIPTEN_KEEPALIVE void pr_web_start(int restored) {
    if (Game()) return;
    Start(restored != 0);
}

EMSCRIPTEN_KEEPALIVE void pr_web_sync_done(int id, int ok) {
    WebGame* g = Game().get();
    if (!g) return;
    auto it = g->syncs.find(id);
    if (it == g->syncs.end()) return;
    auto done = std::move(it->second);
    g->syncs.erase(it);
    done(ok != 0);
    ReportStore(*g);
}

// The page is hidden (another tab, the phone's home screen) or goes away (pagehide): the app
// goes to the background, and the store is handed on at once, since no frame may follow.
EMSCRIPTEN_KEEPALIVE void pr_web_page_hidden() {
    WebGame* g = Game().get();
    if (!g) return;
    if (g->prefs) g->prefs->Flush(true);
    // The analytics logs change outside the store: they go too (only what changed is written).
    if (g->canSync) pr_js_syncfs(0);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
}

EMSCRIPTEN_KEEPALIVE void pr_web_page_shown() { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); }

// The browser's back button stands for the phone's back key.
EMSCRIPTEN_KEEPALIVE void pr_web_back() {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_AC_BACK;
    ev.key.state = SDL_PRESSED;
    SDL_PushEvent(&ev);
}

// What automation sees (a JSON text the caller frees): the scene, the letter-box of the
// canvas in CSS pixels and every visible object with its canvas rectangle and operations.
EMSCRIPTEN_KEEPALIVE char* pr_web_scan() {
    WebGame* g = Game().get();
    nlohmann::json out;
    if (g && g->engine && g->window) {
        out["scene"] = g->engine->activeScene();
        out["time"] = g->engine->clock().time();
        out["background"] = g->input->inBackground();
        const desktop::Viewport v = WindowViewport(g->window.get());
        out["view"] = {{"x", v.x}, {"y", v.y}, {"scale", v.scale}};
        out["objects"] = nlohmann::json::array();
        for (const auto& o : hosts::ScanVisible(*g->engine))
            out["objects"].push_back({{"path", o.path},
                                      {"rect", {o.rect.x, o.rect.y, o.rect.w, o.rect.h}},
                                      {"interactable", o.interactable},
                                      {"ops", o.ops},
                                      {"text", o.text}});
    }
    const std::string text = out.dump();
    char* p = static_cast<char*>(std::malloc(text.size() + 1));
    if (p) std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

}  // extern "C"

int main() {
    // The game's folder lives in IndexedDB; its files are read into memory before the game
    // starts, and every commit is written back (see SyncToIndexedDb).
    EM_ASM({
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        FS.syncfs(true, function(err) {
            if (err) console.error("store: cannot read IndexedDB: " + err);
            // What IndexedDB now holds, as the page's own syncs compare it.
            Module.prSynced = {};
            var walk = function(path) {
                var stat = FS.stat(path);
                Module.prSynced[path] = stat.mtime.getTime() + ":" + stat.size;
                if (FS.isDir(stat.mode))
                    FS.readdir(path).forEach(function(name) {
                        if (name !== "." && name !== "..") walk(path + "/" + name);
                    });
            };
            if (!err) walk("/data");
            Module._pr_web_start(err ? 0 : 1);
        });
    });
    return 0;
}
