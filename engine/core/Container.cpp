#include "engine/core/Container.h"

namespace engine {

std::shared_ptr<void> Container::Materialise(Entry& e, const char* name) {
    if (e.instance) return e.instance;
    if (e.building) throw ContainerError(std::string("dependency cycle while building ") + name);
    e.building = true;
    try {
        auto made = e.factory(*this);
        e.building = false;
        if (!made) throw ContainerError(std::string("factory returned null for ") + name);
        e.instance = std::move(made);
    } catch (...) {
        e.building = false;
        throw;
    }
    return e.instance;
}

void Container::ResolveAll() {
    for (auto& t : _order) Materialise(_entries.at(t), t.name());
}

}  // namespace engine
