/*
 * Loads assets by address and keeps two records: _handles holds each started load until release,
 * while _completeCache holds only a successful one for reuse. A load is recorded at once and
 * enters the cache when its continuation runs; Release clears both records and gives finished
 * assets back to the loader.
 */
#include "entry_gift/AssetProvider.h"

#include "engine/core/Log.h"

namespace entry_gift {

engine::Task<LoadedAsset> AssetProvider::LoadAsset(std::string address, std::type_index type, Starter start) {
    if (auto it = _completeCache.find(address); it != _completeCache.end()) {
        // A hit adds no handle, so repeated loads of a cached address still need just one Release.
        LoadedAsset cached = it->second->task.Result();
        if (cached.type != type) cached = LoadedAsset{};  // not what was asked for: no result
        return engine::Task<LoadedAsset>::FromResult(cached);
    }
    auto handle = std::make_shared<Handle>();
    handle->task = start(_loader, address);
    return RunWithCacheOnComplete(std::move(handle), std::move(address));
}

engine::Task<LoadedAsset> AssetProvider::RunWithCacheOnComplete(std::shared_ptr<Handle> handle, std::string cacheKey) {
    std::weak_ptr<const void> alive = _alive.Watch();
    handle->task.ContinueWith([this, alive, handle, cacheKey] {
        // The continuation can outlive the provider, so this check must precede any use of its
        // members.
        if (!alive.lock()) return;
        if (handle->task.IsFaulted()) return;  // stays recorded until its address is released
        if (handle->released) {
            _loader.Release(cacheKey);  // released while it was still loading
            return;
        }
        _completeCache[cacheKey] = handle;
    });
    AddHandle(cacheKey, handle);
    auto task = handle->task;
    LoadedAsset asset = co_await task;
    co_return asset;
}

void AssetProvider::AddHandle(const std::string& cacheKey, std::shared_ptr<Handle> handle) {
    _handles[cacheKey].push_back(std::move(handle));
}

void AssetProvider::Release(const std::string& address) {
    auto it = _handles.find(address);
    if (it == _handles.end()) return;
    for (auto& handle : it->second) {
        // Two loads started before either completes leave two handles, and each successful one is
        // given back separately.
        if (handle->released) continue;
        handle->released = true;
        // Only a completed load holds the asset; one still loading lets go when it completes.
        if (handle->task.IsDone() && !handle->task.IsFaulted()) _loader.Release(address);
    }
    _handles.erase(it);
    _completeCache.erase(address);
}

size_t AssetProvider::HandleCount(const std::string& address) const {
    auto it = _handles.find(address);
    return it == _handles.end() ? 0 : it->second.size();
}

}  // namespace entry_gift
