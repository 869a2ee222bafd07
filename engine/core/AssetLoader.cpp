/*
 * Makes an asset on its first acquire, shares it with later ones, and drops the loader's pointer
 * when the count returns to zero.
 */
#include "engine/core/AssetLoader.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<void> AssetLoader::Acquire(const std::string& address, std::type_index type) {
    auto it = _entries.find(address);
    if (it == _entries.end()) throw AssetError("no asset at address \"" + address + "\"");
    Entry& e = it->second;
    if (e.type != type) throw AssetError("asset \"" + address + "\" is of another type");
    if (!e.loaded) {
        // The count rises only after making succeeds, so a throwing or null maker leaves the entry
        // unloaded and the next acquire tries again.
        e.loaded = e.make();
        if (!e.loaded) throw AssetError("asset \"" + address + "\" could not be made");
    }
    ++e.refs;
    return e.loaded;
}

void AssetLoader::Release(const std::string& address) {
    auto it = _entries.find(address);
    if (it == _entries.end() || it->second.refs == 0) {
        Log::Warningf("release of asset \"{}\" that is not loaded", address);
        return;
    }
    // Callers still holding the shared pointer keep the object alive, while the next acquire makes
    // a new one.
    if (--it->second.refs == 0) it->second.loaded.reset();
}

int AssetLoader::RefCount(const std::string& address) const {
    auto it = _entries.find(address);
    return it == _entries.end() ? 0 : it->second.refs;
}

}  // namespace engine
