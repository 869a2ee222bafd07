#pragma once
// The per-frame hook of the interstitial limitations: runs its callback once a frame,
// after every Update of the frame. One per run, kept across scene loads.
#include "ads/Singleton.h"

#include <functional>

namespace ads {

class InterstitialLimitationsHandler : public Singleton<InterstitialLimitationsHandler> {
public:
    void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void LateUpdate() override {
        if (_callback) _callback();
    }

private:
    std::function<void()> _callback;
};

}  // namespace ads
