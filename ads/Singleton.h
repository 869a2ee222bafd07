#pragma once
// Base of the components that must exist once: the first one becomes the class-wide
// instance and survives scene loads; any later one destroys its own object when created.
#include "engine/core/Engine.h"

namespace ads {

template <class T>
class Singleton : public engine::Component {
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
    static inline engine::Ref<T> _instance;  // weak: absent once the instance is destroyed
    bool _duplicate = false;
};

}  // namespace ads
