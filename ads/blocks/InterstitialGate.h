#pragma once
// What every interstitial block shares whatever its network: the enabled switch, the launch
// condition, the launched callback, and the gate a show passes before any advert is touched.
#include "contracts/IAdsService.h"

#include <utility>

namespace ads {

class InterstitialGate : public contracts::IInterstitial {
public:
    void SetEnabled(bool value) override { _isEnabled = value; }
    contracts::InterstitialLaunchCondition GetIsInterstitialCanLaunch() const override {
        return _isInterstitialCanLaunch;
    }
    void SetIsInterstitialCanLaunch(contracts::InterstitialLaunchCondition c) override {
        _isInterstitialCanLaunch = std::move(c);
    }
    contracts::Callback GetInterstitialLaunched() const override { return _interstitialLaunched; }
    void SetInterstitialLaunched(contracts::Callback cb) override { _interstitialLaunched = std::move(cb); }

protected:
    explicit InterstitialGate(bool enabled) : _isEnabled(enabled) {}

    // Disabled: onFail. Otherwise onEnd is kept for the close; declined by the launch
    // condition (unless skipRestrictions): onEnd at once. True when the show may go on.
    bool Admit(contracts::Callback onEnd, const contracts::Callback& onFail, bool skipRestrictions) {
        if (!_isEnabled) {
            if (onFail) onFail();
            return false;
        }
        _onEndInterstitial = std::move(onEnd);
        if (!skipRestrictions && _isInterstitialCanLaunch && !_isInterstitialCanLaunch()) {
            if (auto end = _onEndInterstitial) end();
            return false;
        }
        return true;
    }

    contracts::Callback _onEndInterstitial;
    contracts::InterstitialLaunchCondition _isInterstitialCanLaunch;
    contracts::Callback _interstitialLaunched;
    bool _isEnabled;
};

}  // namespace ads
