#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

namespace hosts {

int RunWindow(engine::Engine& engine, const AppOptions& o) {
    const std::string first = InstallContent(engine, o.demo);
    engine.LoadSceneNow(first);
    // The window host makes the sounds, installs the fonts and the address opener itself.
    return desktop::Run(engine, desktop::DesktopOptions{});
}

}  // namespace hosts
