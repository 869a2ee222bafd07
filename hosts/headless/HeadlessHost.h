#pragma once
// The headless host: virtual clock, scripted input, screenshots without a display.
#include "hosts/App.h"
#include "hosts/headless/Driver.h"

namespace hosts {

// Installs content, loads the first scene and runs the script (or 10 s of frames).
int RunHeadless(engine::Engine& engine, const AppOptions& o);
// The window host (or a clear error when this build or machine has none).
int RunWindow(engine::Engine& engine, const AppOptions& o);
// The driver options of this build: the game probe and the screenshot function.
DriverOptions MakeDriverOptions();

}  // namespace hosts
