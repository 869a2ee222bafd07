#pragma once
// Ease curves for tweens: Ease enum and EaseValue(ease, t) mapping progress 0..1 to 0..1 (OutBack and the flashes overshoot on the way).
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default: quick start, gentle landing
    InOutQuad,
    InOutCubic,
    InOutSine,
    OutBack,
    OutBounce,
    Flash,     // InFlash then OutFlash, each over half the time
    InFlash,   // OutFlash mirrored: a slight dip back, then a fast finish
    OutFlash,  // a fast rise past the target that settles back onto it
};

// Eased progress for t in [0,1] (t is clamped); 0 at 0 and 1 at 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace engine
