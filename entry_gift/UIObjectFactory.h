#pragma once
// Base of the window factories: loads a window template through the asset provider,
// builds an instance in the interface and destroys it again. Main thread only.
#include "entry_gift/IAssetProvider.h"
#include "entry_gift/UITemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace entry_gift {

class UIObjectFactory {
public:
    UIObjectFactory(std::shared_ptr<IAssetProvider> assetProvider, engine::Engine& engine)
        : AssetProvider(std::move(assetProvider)), _engine(engine) {}
    virtual ~UIObjectFactory() = default;

protected:
    // An instance of the template at address under the scene's "Canvas" (or a scene root
    // when withoutParent); its T component. Fails when the load fails or T is missing.
    template <class T>
    engine::Task<engine::Ref<T>> CreateUIObject(std::string address, bool withoutParent) {
        DefineCanvas();
        engine::GameObject* parent = withoutParent ? nullptr : _parent.get();
        if (!withoutParent && !parent) engine::Log::Warning("UIObjectFactory: no \"Canvas\" in the scene; window made at the root");
        auto made = Create<T>(std::move(address), withoutParent ? engine::Ref<engine::GameObject>() : _parent, withoutParent);
        engine::Ref<T> window = co_await made;
        co_return window;
    }

    // The same, under `parent`.
    template <class T>
    engine::Task<engine::Ref<T>> CreateUIObject(std::string address, engine::GameObject& parent) {
        auto made = Create<T>(std::move(address), engine::Ref<engine::GameObject>(&parent), false);
        engine::Ref<T> window = co_await made;
        co_return window;
    }

    // Destroys the component's object, if it still exists.
    void Clean(engine::Component* component) {
        if (component) _engine.Destroy(component->gameObject());
    }

    std::shared_ptr<IAssetProvider> AssetProvider;

private:
    void DefineCanvas() {
        if (!_parent) _parent = engine::Ref<engine::GameObject>(_engine.Find("Canvas"));
    }

    template <class T>
    engine::Task<engine::Ref<T>> Create(std::string address, engine::Ref<engine::GameObject> parent, bool withoutParent) {
        auto loading = AssetProvider->Load<UITemplate>(address);
        std::shared_ptr<UITemplate> tmpl = co_await loading;
        if (!tmpl) throw std::runtime_error("asset \"" + address + "\" is not a window template");
        // The parent may have gone with its scene while the asset loaded.
        engine::GameObject* under = parent ? parent.get() : nullptr;
        if (!withoutParent && !under) throw std::runtime_error("the window's parent is gone");
        auto& root = tmpl->Instantiate(_engine, under);
        T* component = root.GetComponent<T>();
        if (!component) {
            _engine.Destroy(root);
            throw std::runtime_error("window \"" + address + "\" has no component of the wanted type on its root");
        }
        co_return engine::Ref<T>(component);
    }

    engine::Engine& _engine;
    engine::Ref<engine::GameObject> _parent;
};

}  // namespace entry_gift
