#pragma once
// Addressable assets: things registered under an address, loaded asynchronously (the
// result arrives on the main thread at the next drain), reference-counted and released.
#include "engine/core/Dispatcher.h"
#include "engine/core/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetLoader {
public:
    explicit AssetLoader(Dispatcher& mainThread) : _main(mainThread) {}

    // Registers how to make the asset at `address`; the maker may throw to fail the load.
    template <class T>
    void Register(const std::string& address, std::function<std::shared_ptr<T>()> make) {
        _entries.insert_or_assign(
            address, Entry{typeid(T), [m = std::move(make)]() { return std::static_pointer_cast<void>(m()); }, nullptr, 0});
    }

    // Loads the asset; the task fails with AssetError for an unknown address or a
    // different type, or with whatever the maker threw.
    template <class T>
    Task<std::shared_ptr<T>> LoadAsync(const std::string& address) {
        TaskCompletionSource<std::shared_ptr<T>> tcs(&_main);
        _main.Post([this, address, tcs] {
            try {
                tcs.SetResult(std::static_pointer_cast<T>(Acquire(address, typeid(T))));
            } catch (...) {
                tcs.SetException(std::current_exception());
            }
        });
        return tcs.GetTask();
    }

    // Drops one reference; the asset is freed when none is left.
    void Release(const std::string& address);
    int RefCount(const std::string& address) const;
    bool IsRegistered(const std::string& address) const { return _entries.count(address) > 0; }

private:
    struct Entry {
        std::type_index type;
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> loaded;
        int refs;
    };
    std::shared_ptr<void> Acquire(const std::string& address, std::type_index type);

    Dispatcher& _main;
    std::map<std::string, Entry> _entries;
};

}  // namespace engine
