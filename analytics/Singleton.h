#pragma once
// Base of components that must exist once: the first copy to wake becomes the
// class-wide instance and survives scene loads; a later copy destroys its own object.
// The instance is held weakly, so it reads as absent once its object is gone.
#include "engine/core/Engine.h"

namespace analytics {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return _instance.get(); }

    void Awake() override {
        if (_instance && _instance.get() != this) {
            GetEngine().Destroy(gameObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
        GetEngine().DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace analytics
