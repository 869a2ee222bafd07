#include "bootstrap/ServicesRegistration.h"


#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/consent/CmpManager.h"
#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
#include "contracts/Dummies.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "entry_gift/AssetProvider.h"
#include "entry_gift/EntryGiftFactory.h"
#include "entry_gift/EntryGiftLogic.h"
#include "remote/Remote.h"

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

Implementations CurrentImplementations(engine::Engine& e) {
    Implementations impl;
    impl.currentScreen = [] { return std::make_shared<analytics::ScreenManager>(); };
    impl.cmpManager = [&e](engine::Container&) { return std::make_shared<ads::CmpManager>(e); };
    impl.deviceAnalytics = [&e](engine::Container& c) {
        return std::make_shared<analytics::Analytics>(e, c.Resolve<contracts::ICurrentScreen>(),
                                                      c.Resolve<contracts::ISessionManager>());
    };
    impl.deviceRemote = [&e](engine::Container&) { return std::make_shared<remote::Remote>(e); };
    impl.ads = [&e](engine::Container& c) {
        return std::make_shared<ads::AdsService>(e, c.Resolve<contracts::IAnalytics>(), c.Resolve<ads::IAdsLogger>());
    };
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
    _container.BindSingle<ads::IAdsLogger>([](engine::Container&) { return std::make_shared<ads::AdsLogger>(); });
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
    // The welcome gift: its logic, the window factory and the asset provider, one each.
    // Built on first use, after this registration object is gone: hold the engine, not it.
    engine::Engine& e = _engine;
    _container.BindSingle<entry_gift::IAssetProvider>(
        [&e](engine::Container&) { return std::make_shared<entry_gift::AssetProvider>(e.assets()); });
    _container.BindSingle<entry_gift::IEntryGiftFactory>([&e](engine::Container& c) {
        return std::make_shared<entry_gift::EntryGiftFactory>(c.Resolve<entry_gift::IAssetProvider>(), e);
    });
    _container.BindSingle<entry_gift::IEntryGiftLogic>([&e](engine::Container& c) {
        return std::make_shared<entry_gift::EntryGiftLogic>(c.Resolve<entry_gift::IEntryGiftFactory>(),
                                                            c.Resolve<contracts::IAnalytics>(), e);
    });

    // Built now, not on first use: the session check of this start runs when the session
    // manager is made, and analytics must see the same verdict from its first event.
    _container.Resolve<contracts::ISessionManager>();
    _container.Resolve<contracts::IAnalytics>();
    // The alternative network's queue lives for the whole run, whichever network the region picks.
    ads::MainThreadQueue::Initialize(_engine);
    engine::Log::Infof("[Bootstrap] services bound ({} settings)", editor ? "editor" : "device");
}

void InstallServices(engine::Engine& engine) { ServicesRegistration(engine, engine.container()).InstallBindings(); }

}  // namespace game
