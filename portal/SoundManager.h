#pragma once
// The scene's interface-sound player. Every screen finds it in its scene and asks for a
// kind of sound; the win sound is never cut by another one.
#include "engine/core/Audio.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace game {

class SoundManager : public engine::Component {
public:
    enum class ChooseSound : int32_t { Click = 0, In = 1, Out = 2, Win = 3 };

    // Set in the scene.
    engine::Ref<engine::AudioSource> MusicAudio;  // the scene's music source; not played from here
    engine::Ref<engine::AudioSource> Audio;       // plays every interface sound
    std::string Click = "click", In = "in", Out = "out", Win = "win";  // clip names

    // Stops what Audio plays and starts the requested sound, unless the win sound is
    // playing and another sound is asked for. In and Out play silently (they only stop).
    void PlaySound(ChooseSound SoundType);
};

}  // namespace game
