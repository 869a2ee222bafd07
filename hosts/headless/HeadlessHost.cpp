#include "hosts/headless/HeadlessHost.h"

#include "engine/core/Log.h"
#include "hosts/GameInstall.h"
#include "hosts/GameProbe.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/Session.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace hosts {

DriverOptions MakeDriverOptions() {
    DriverOptions d;
    d.probe = MakeGameProbe();
    d.screenshot = [](engine::Engine& e, const std::string& file, std::string* error) {
        return desktop::SaveScreenshot(e, file, error);
    };
    return d;
}

void AnnounceListener(const LoopbackListener& l) {
    std::fprintf(stderr, "portal-riddles: driver listening on 127.0.0.1:%u\n", static_cast<unsigned>(l.port()));
    std::fflush(stderr);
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
    if (o.listen) {
        LoopbackListener listener(*o.listen);
        AnnounceListener(listener);
        rc = RunSession(driver, listener);
    } else if (o.script.empty()) {
        // No script: let the game run on its own for a while and show where it got to.
        driver.Frames(o.frames ? static_cast<long>(o.frames) : 600);
        std::cout << driver.Dump().dump() << '\n';
    } else if (o.script == "-") {
        StreamSource source(std::cin, std::cout, true);
        rc = RunSession(driver, source);
    } else {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "portal-riddles: cannot read script " << o.script << '\n';
            return 2;
        }
        StreamSource source(in, std::cout, false);
        rc = RunSession(driver, source);
    }
    if (!engine.quitRequested()) engine.Quit();
    return rc;
}

}  // namespace hosts
