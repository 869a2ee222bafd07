/*
 * Decides whether an interstitial may launch, from a press count in memory and a launch time in
 * the preferences. The constructor gives each block a check and a launch record, and hooks a frame
 * callback that counts presses. The blocks share one count and one time, so a launch from one of
 * them restarts the limits for the others.
 */
#include "ads/blocks/Limitations.h"

#include "ads/InvariantDateTime.h"
#include "engine/core/Log.h"

namespace ads {

Limitations::Limitations(engine::Engine& engine, HalvaneAdsSettings adsSettings,
                         const std::vector<std::shared_ptr<contracts::IInterstitialBase>>& interstitialBase)
    : _engine(engine), _adsSettings(std::move(adsSettings)) {
    auto alive = _life.Watch();
    for (auto& block : interstitialBase) {
        if (!block) continue;
        // Once this object is gone the check answers true, so blocks that outlive it are no longer
        // limited.
        block->SetIsInterstitialCanLaunch([this, alive] { return alive.expired() || IsAvailable(); });
        block->SetInterstitialLaunched([this, alive] {
            if (!alive.expired()) Launch();
        });
    }
    auto& obj = engine.CreateObject("Interstitial Limitations Handler");
    auto& handler = obj.AddComponent<InterstitialLimitationsHandler>();
    handler.SetCallback([this, alive] {
        if (!alive.expired()) CountClick();
    });
    _handler = &handler;
}

Limitations::~Limitations() {
    // The handler can outlive this object, so the callback that captures it is dropped here.
    if (auto* h = _handler.get()) h->SetCallback(nullptr);
}

void Limitations::CountClick() {
    // Any press anywhere counts, buttons included.
    if (_engine.input().GetMouseButtonDown(0)) ++_clickCount;
}

bool Limitations::IsAvailable() {
    if (!_adsSettings.EnableLimitations) return true;
    const bool clicks = _clickCount >= _adsSettings.ClicksLimit;
    if (_adsSettings.TimeLimit == 0) return clicks;

    // With no stored launch, or an unreadable one, the earliest date makes the elapsed time huge
    // and the time rule passes.
    engine::DateTime last = EarliestDateTime();
    if (_engine.prefs().HasKey(InterstitialTimer)) {
        const std::string stored = _engine.prefs().GetString(InterstitialTimer, "");
        if (auto parsed = ParseInvariant(stored))
            last = *parsed;
        else if (_adsSettings.IsLoggerEnabled)
            engine::Log::Warningf("[IAds] stored \"{}\" value \"{}\" is not a date-time; treated as never",
                                  InterstitialTimer, stored);
    }
    // A clock set back gives a negative span, and the rule fails until it catches up.
    const double elapsed = SecondsBetween(_engine.clock().LocalNow(), last);
    const bool time = elapsed >= static_cast<double>(_adsSettings.TimeLimit);
    // With ClicksLimit 3 and TimeLimit 60, three presses after 45 seconds are declined; the same
    // presses pass at 60 seconds.
    return clicks && time;
}

void Limitations::Launch() {
    try {
        _engine.prefs().SetString(InterstitialTimer, FormatInvariant(_engine.clock().LocalNow()));
    } catch (const std::exception& e) {
        if (_adsSettings.IsLoggerEnabled)
            engine::Log::Errorf("[IAds] the interstitial launch time could not be stored: {}", e.what());
    }
    // Outside the try, so the count restarts even when the time could not be stored.
    _clickCount = 0;
}

}  // namespace ads
