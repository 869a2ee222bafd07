#include "bootstrap/ServicesRegistration.h"

#include "bootstrap/StandIns.h"

#include "contracts/Dummies.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"

#include <functional>
#include <memory>

namespace game {
namespace {

template <class I>
using Factory = std::function<std::shared_ptr<I>(engine::Container&)>;

// The implementation chosen for each contract that has one.
struct Implementations {
    std::function<std::shared_ptr<contracts::ICurrentScreen>()> currentScreen;
    Factory<contracts::ICmpManager> cmpManager;
    Factory<contracts::IAnalytics> deviceAnalytics;
    Factory<contracts::IRemote> deviceRemote;
    Factory<contracts::IAdsService> ads;
};

// INTERIM: the analytics, advertising and remote libraries are not in the build yet.
// Until each lands, its contracts get the stand-ins below; each library replaces its
// own line here with its real class (ScreenManager, CmpManager, Analytics, Remote,
// AdsService). Their other contracts (ISessionManager, IAdsLogger, and the entry-gift
// ones) are bound in InstallBindings by the issue that brings them.
Implementations CurrentImplementations(engine::Engine&) {
    Implementations impl;
    impl.currentScreen = [] { return std::make_shared<CurrentScreenHolder>(); };
    impl.cmpManager = [](engine::Container&) { return std::make_shared<ImmediateCmpManager>(); };
    impl.deviceAnalytics = [](engine::Container&) { return std::make_shared<contracts::AnalyticsDummy>(); };
    impl.deviceRemote = [](engine::Container&) { return std::make_shared<contracts::RemoteDummy>(); };
    impl.ads = [](engine::Container&) { return std::make_shared<contracts::AdsDummy>(); };
    return impl;
}

}  // namespace

ServicesRegistration::ServicesRegistration(engine::Engine& engine, engine::Container& container)
    : _engine(engine), _container(container) {}

void ServicesRegistration::InstallBindings() {
    const bool editor = _engine.device().isEditor();
    auto impl = CurrentImplementations(_engine);

    // Analytics sees "splash" from the very first event, before any scene sets a screen.
    auto screen = impl.currentScreen();
    screen->SetCurrentScreen("splash");
    _container.BindInstance<contracts::ICurrentScreen>(screen);

    _container.BindSingle<contracts::ICmpManager>(impl.cmpManager);
    if (editor) {
        _container.BindSingle<contracts::IAnalytics>(
            [](engine::Container&) { return std::make_shared<contracts::AnalyticsDummy>(); });
        _container.BindSingle<contracts::IRemote>(
            [](engine::Container&) { return std::make_shared<contracts::RemoteDummy>(); });
    } else {
        _container.BindSingle<contracts::IAnalytics>(impl.deviceAnalytics);
        _container.BindSingle<contracts::IRemote>(impl.deviceRemote);
    }
    // The real advertising service in both settings.
    _container.BindSingle<contracts::IAdsService>(impl.ads);
    engine::Log::Infof("[Bootstrap] services bound ({} settings)", editor ? "editor" : "device");
}

void InstallServices(engine::Engine& engine) { ServicesRegistration(engine, engine.container()).InstallBindings(); }

}  // namespace game
