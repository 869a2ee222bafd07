#pragma once
// Base of the components that must exist once: the first copy to wake becomes the
// class-wide instance and survives scene loads; a later copy destroys its own object.
// The instance is held weakly, so it reads as absent once its object is gone.
#include "engine/core/Engine.h"

namespace engine {

template <class T>
class SingleInstance : public Component {
public:
    // The live instance, or nullptr.
    static T* Instance() { return _instance.get(); }

    void Awake() override {
        if (T* live = _instance.get(); live && live != this) {
            _duplicate = true;
            GetEngine().Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        GetEngine().DontDestroyOnLoad(gameObject());
    }

protected:
    bool IsDuplicate() const { return _duplicate; }

private:
    static inline Ref<T> _instance;
    bool _duplicate = false;
};

}  // namespace engine
