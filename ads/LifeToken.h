#pragma once
// Lets a callback that may outlive its owner (a network's pending load, a queued event)
// find out on the main thread whether the owner is still there.
#include <memory>

namespace ads {

class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    std::weak_ptr<void> Watch() const { return _token; }

private:
    std::shared_ptr<int> _token = std::make_shared<int>(0);
};

}  // namespace ads
