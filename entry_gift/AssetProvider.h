#pragma once
// IAssetProvider over the engine's addressable-asset loader: completed loads are cached per
// address and every load is recorded, so Release frees an address as a whole.
#include "entry_gift/IAssetProvider.h"

#include "engine/core/AssetLoader.h"
#include "engine/core/Scheduler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace entry_gift {

class AssetProvider : public IAssetProvider {
public:
    explicit AssetProvider(engine::AssetLoader& loader) : _loader(loader) {}

    void Release(const std::string& address) override;

    // Loads started for address and not released yet (failed ones included).
    size_t HandleCount(const std::string& address) const;
    bool IsCached(const std::string& address) const { return _completeCache.count(address) > 0; }

protected:
    engine::Task<LoadedAsset> LoadAsset(std::string address, std::type_index type, Starter start) override;

private:
    // One platform load: released at most once, at completion if Release came first.
    struct Handle {
        engine::Task<LoadedAsset> task;
        bool released = false;
    };
    engine::Task<LoadedAsset> RunWithCacheOnComplete(std::shared_ptr<Handle> handle, std::string cacheKey);
    void AddHandle(const std::string& cacheKey, std::shared_ptr<Handle> handle);

    engine::AssetLoader& _loader;
    std::map<std::string, std::shared_ptr<Handle>> _completeCache;
    std::map<std::string, std::vector<std::shared_ptr<Handle>>> _handles;
    engine::LifeToken _alive;
};

}  // namespace entry_gift
