#include "hosts/headless/HeadlessHost.h"

#include "bootstrap/ServicesRegistration.h"
#include "engine/core/Log.h"
#include "hosts/GameProbe.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/DemoScene.h"
#include "scenes/Scenes.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace hosts {

std::string InstallContent(engine::Engine& engine, bool demo) {
    RegisterDemoScene(engine);
    if (demo) return "Demo";
    game::InstallServices(engine);
    scenes::RegisterScenes(engine);
    return "Policy";
}

DriverOptions MakeDriverOptions() {
    DriverOptions d;
    d.probe = MakeGameProbe();
    d.screenshot = [](engine::Engine& e, const std::string& file, std::string* error) {
        return desktop::SaveScreenshot(e, file, error);
    };
    return d;
}

int RunHeadless(engine::Engine& engine, const AppOptions& o) {
    // Screenshots go through SDL's software renderer: no display or sound card needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    desktop::RegisterGameSounds(engine.audio());
    // Lay text out with the fonts screenshots draw with, so word positions match them.
    desktop::InstallFonts(engine);
    const std::string first = InstallContent(engine, o.demo);
    engine.LoadSceneNow(first);
    Driver driver(engine, MakeDriverOptions());
    int rc = 0;
    if (o.script.empty()) {
        // No script: let the game run on its own for a while and show where it got to.
        driver.Frames(600);
        std::cout << driver.Dump().dump() << '\n';
    } else if (o.script == "-") {
        rc = driver.Run(std::cin, std::cout, true);
    } else {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "portal-riddles: cannot read script " << o.script << '\n';
            return 2;
        }
        rc = driver.Run(in, std::cout, false);
    }
    if (!engine.quitRequested()) engine.Quit();
    return rc;
}

}  // namespace hosts
