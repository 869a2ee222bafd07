#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Reaches the target a third of the way in, overshoots by about a sixth, and is back on it,
// damped, by the end: 1 - (1-t)^2 cos(1.5 pi t).
float OutFlash(float t) {
    const float u = 1 - t;
    return 1 - u * u * std::cos(1.5f * kPi * t);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::OutBounce: return OutBounce(t);
        case Ease::OutFlash: return OutFlash(t);
        case Ease::InFlash: return 1 - OutFlash(1 - t);
        case Ease::Flash: return t < 0.5f ? (1 - OutFlash(1 - 2 * t)) / 2 : 0.5f + OutFlash(2 * t - 1) / 2;
    }
    return t;
}

}  // namespace engine
