#pragma once
// The region lookup: one lookup object per request, on a scene object of its own that is
// discarded once the code has been delivered.
#include "ads/location/LocationDefiner.h"
#include "engine/core/Engine.h"

#include <functional>
#include <string>

namespace ads {

class Location {
public:
    explicit Location(engine::Engine& engine) : _engine(engine) {}

    // Main thread. onComplete gets the code exactly once, on the main thread, in a later
    // frame; then "[Location] <code>" is logged and the lookup's object is destroyed.
    void RequestForCode(std::function<void(const std::string&)> onComplete);

private:
    engine::Engine& _engine;
    engine::Ref<LocationDefiner> _locationDefiner;
};

}  // namespace ads
