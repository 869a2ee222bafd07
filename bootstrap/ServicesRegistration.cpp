#include "bootstrap/ServicesRegistration.h"

#include "bootstrap/StandIns.h"

#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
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

// INTERIM: the advertising and remote libraries are not in the build yet. Until each
// lands, its contracts get the stand-ins below; each library replaces its own line here
// with its real class (CmpManager, Remote, AdsService). Their other contracts
// (IAdsLogger, and the entry-gift ones) are bound in InstallBindings by the issue that
// brings them.
Implementations CurrentImplementations(engine::Engine& e) {
    Implementations impl;
    impl.currentScreen = [] { return std::make_shared<analytics::ScreenManager>(); };
    impl.cmpManager = [](engine::Container&) { return std::make_shared<ImmediateCmpManager>(); };
    impl.deviceAnalytics = [&e](engine::Container& c) {
        return std::make_shared<analytics::Analytics>(e, c.Resolve<contracts::ICurrentScreen>(),
                                                      c.Resolve<contracts::ISessionManager>());
    };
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
    _container.BindSingle<contracts::ISessionManager>(
        [this](engine::Container&) { return std::make_shared<analytics::SessionManager>(_engine); });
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

    // Built now, not on first use: the session check of this start runs when the session
    // manager is made, and analytics must see the same verdict from its first event.
    _container.Resolve<contracts::ISessionManager>();
    _container.Resolve<contracts::IAnalytics>();
    engine::Log::Infof("[Bootstrap] services bound ({} settings)", editor ? "editor" : "device");
}

void InstallServices(engine::Engine& engine) { ServicesRegistration(engine, engine.container()).InstallBindings(); }

}  // namespace game
