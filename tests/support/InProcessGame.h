#pragma once
// The whole game in this process, headless on a virtual clock, through the automation
// driver: what a scenario test plays when it needs the store seeded before the first scene.
#include "engine/core/Engine.h"
#include "hosts/App.h"
#include "hosts/GameInstall.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/HeadlessHost.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// Settings that keep a run on this machine: no consent form, no region page, no adverts (an
// advert that does not load lets every screen change go through at once). Returns dir.
inline std::filesystem::path WriteLocalResources(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Consent Settings.json") << R"({"ConsentRequired": false, "FormAvailable": false})";
    std::ofstream(dir / "Region Lookup Settings.json") << R"({"PageAddress": "", "TimeoutSeconds": 5})";
    std::ofstream(dir / "Ad Network Settings.json")
        << R"({"Primary": {"LoadDelaySeconds": 0.5, "FillRate": 0}, "Alternative": {"LoadDelaySeconds": 0.5, "FillRate": 0}})";
    return dir;
}

class InProcessGame {
public:
    // Data under dataDir (made if missing), settings records from resources; seed writes the
    // store before the first scene loads.
    InProcessGame(const std::filesystem::path& dataDir, const std::filesystem::path& resources,
                  const std::function<void(engine::IPrefs&)>& seed) {
        hosts::AppOptions o;
        o.dataDir = dataDir;
        std::filesystem::create_directories(o.dataDir);
        o.resources = resources;
        o.lang = "en";
        o.headless = true;
        o.now = "2026-12-23T10:00:00";
        engine = hosts::MakeEngine(o);
        engine->dispatcher().BindToCurrentThread();
        if (seed) seed(engine->prefs());
        desktop::RegisterGameSounds(engine->audio());
        desktop::InstallFonts(*engine);
        engine->LoadSceneNow(hosts::InstallContent(*engine, false));
        driver = std::make_unique<hosts::Driver>(*engine, hosts::MakeDriverOptions());
    }
    ~InProcessGame() {
        driver.reset();
        if (engine && !engine->quitRequested()) engine->Quit();
    }
    // Runs frames until `scene` is up, closing any interstitial on the way; the error, or "".
    std::string Reach(const std::string& scene) {
        for (int i = 0; i < 200; ++i) {
            if (driver->Execute("expect scene " + scene).ok) return "";
            if (driver->Execute("expect visible click:CloseAd").ok) driver->Execute("tap click:CloseAd");
            driver->Execute("frames 6");
        }
        return "scene " + scene + " never came; still " + engine->activeScene();
    }
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<hosts::Driver> driver;  // after the engine: goes first
};

}  // namespace testsupport
