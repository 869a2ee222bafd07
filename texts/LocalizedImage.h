#pragma once
// Shows one of two pictures in an image, by the device's language.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace game {

class LocalizedImage : public engine::Component {
public:
    engine::Ref<engine::Image> TargetImage;
    std::string ruSprite;   // picture name for a Russian device
    std::string engSprite;  // picture name for every other device language

    // Once, when the screen starts: the picture for the device language (asked directly,
    // not the active text language) goes into TargetImage, sized to the picture.
    void Start() override;
};

}  // namespace game
