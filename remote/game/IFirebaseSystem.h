#pragma once
// A Firebase system started by the loader one after another; each calls Init() on its
// feedback when it is done, which starts the next.

namespace game {

class ILoaderFeedback {
public:
    virtual ~ILoaderFeedback() = default;
    // Starts the next system.
    virtual void Init() = 0;
};

class IFirebaseSystem {
public:
    virtual ~IFirebaseSystem() = default;
    virtual void LaunchInit() = 0;
    virtual void SetFeedback(ILoaderFeedback* loaderFeedback) = 0;
};

}  // namespace game
