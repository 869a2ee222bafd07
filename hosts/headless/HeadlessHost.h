#pragma once
// The headless host: virtual clock, scripted input, screenshots without a display.
#include "hosts/App.h"
#include "hosts/headless/Driver.h"

namespace hosts {

// Installs content, loads the first scene and runs the script or the listener (or 10 s of
// frames, --frames N if given).
int RunHeadless(engine::Engine& engine, const AppOptions& o);
// The window host, driven by a person, a script in real time or a loopback client (or a
// clear error when this machine has no display).
int RunWindow(engine::Engine& engine, const AppOptions& o);
// The driver options of this build: the game probe and the screenshot function.
DriverOptions MakeDriverOptions();
class LoopbackListener;
// Says on standard error which port the driver listens on (a client may have asked for 0).
void AnnounceListener(const LoopbackListener& l);

}  // namespace hosts
