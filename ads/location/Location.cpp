#include "ads/location/Location.h"

#include "engine/core/Log.h"

namespace ads {

void Location::RequestForCode(std::function<void(const std::string&)> onComplete) {
    auto& obj = _engine.CreateObject("Location Definer");
    // A scene change while the page is on its way must not lose the answer start-up waits for.
    _engine.DontDestroyOnLoad(obj);
    auto& definer = obj.AddComponent<LocationDefiner>();
    _locationDefiner = &definer;
    engine::Ref<LocationDefiner> self = &definer;
    engine::Engine& engine = _engine;
    definer.Launch(RegionLookupSettings::Load(engine.resources()),
                   [self, &engine, onComplete = std::move(onComplete)](const std::string& code) {
                       // Logged and cleaned up even when the caller's completion throws.
                       struct Finish {
                           engine::Engine& engine;
                           engine::Ref<LocationDefiner> self;
                           const std::string& code;
                           ~Finish() {
                               engine::Log::Info("[Location] " + code);
                               if (auto* d = self.get()) engine.Destroy(d->gameObject());
                           }
                       } finish{engine, self, code};
                       if (onComplete) onComplete(code);
                   });
}

}  // namespace ads
