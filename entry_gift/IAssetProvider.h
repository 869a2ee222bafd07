#pragma once
// Addressable assets with a cache of completed loads: an address is loaded once while in
// use and released as a whole. Main thread only; completions arrive on the main thread.
#include "engine/core/AssetLoader.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace entry_gift {

// A loaded asset with the type it was loaded as.
struct LoadedAsset {
    std::shared_ptr<void> asset;
    std::type_index type = typeid(void);
};

class IAssetProvider {
public:
    using Starter = std::function<engine::Task<LoadedAsset>(engine::AssetLoader&, const std::string&)>;

    virtual ~IAssetProvider() = default;

    // The asset of type T at address: from the cache when loaded already (null when the
    // cached asset is not a T), else a new load. A failed load fails the task.
    template <class T>
    engine::Task<std::shared_ptr<T>> Load(std::string address) {
        auto loading = LoadAsset(std::move(address), typeid(T), &StartLoad<T>);
        LoadedAsset got = co_await loading;
        if (got.type != std::type_index(typeid(T))) co_return nullptr;
        co_return std::static_pointer_cast<T>(got.asset);
    }

    // Releases every load made for address; an address never loaded is left alone.
    virtual void Release(const std::string& address) = 0;

protected:
    // Type-erased Load: `start` begins a platform load of the wanted type.
    virtual engine::Task<LoadedAsset> LoadAsset(std::string address, std::type_index type, Starter start) = 0;

private:
    template <class T>
    static engine::Task<LoadedAsset> StartLoad(engine::AssetLoader& loader, const std::string& address) {
        auto loading = loader.LoadAsync<T>(address);
        std::shared_ptr<T> asset = co_await loading;
        co_return LoadedAsset{std::static_pointer_cast<void>(asset), typeid(T)};
    }
};

}  // namespace entry_gift
