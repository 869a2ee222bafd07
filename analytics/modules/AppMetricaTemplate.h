#pragma once
// The packaged template objects of the AppMetrica back-end. "Appmetrica" carries the
// SDK's component with the build's activation settings: exceptions reported, a
// 10-second session time-out, no location tracking, SDK logs off, a first activation
// counted as an install, statistics sending on.
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace analytics {

class AppMetricaTemplate {
public:
    // A new instance of the template `name` in the current scene; throws
    // std::runtime_error when there is no such template.
    static engine::GameObject& Instantiate(engine::Engine& engine, const std::string& name);
};

}  // namespace analytics
