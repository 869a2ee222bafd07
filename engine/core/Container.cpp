/*
 * Creates the shared instance behind a binding on first demand and keeps it, so later resolves get
 * the same object; a factory receives the container and can resolve its own dependencies
 * recursively.
 */
#include "engine/core/Container.h"
#include "engine/core/TypeName.h"

namespace engine {

std::shared_ptr<void> Container::Materialise(Entry& e, const char* type) {
    if (e.instance) return e.instance;
    // The flag is still set when a factory, directly or through others, asks for its own type.
    if (e.building) throw ContainerError("dependency cycle while building " + TypeName(type));
    e.building = true;
    try {
        auto made = e.factory(*this);
        e.building = false;
        if (!made) throw ContainerError("factory returned null for " + TypeName(type));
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
