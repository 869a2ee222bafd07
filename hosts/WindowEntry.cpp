#include "engine/core/Device.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

namespace hosts {

int RunWindow(engine::Engine& engine, const AppOptions& o) {
    const std::string first = InstallContent(engine, o.demo);
    engine.device().SetUrlOpener(engine::SpawnUrlOpener);
    engine.LoadSceneNow(first);
    desktop::DesktopOptions d;
    return desktop::Run(engine, d);
}

}  // namespace hosts
