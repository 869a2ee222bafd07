/*
 * Chooses between two picture names stored on the component and puts the chosen one into the
 * target image when the component starts. The names come from the component's own fields, not from
 * the picture table in Localizator, which here only decides whether the device's language code
 * counts as Russian.
 */
#include "texts/LocalizedImage.h"

#include "texts/Localizator.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void LocalizedImage::Start() {
    // Without a target there is nothing to fill, so the object's path is logged to make the unset
    // reference easy to find, and the rest is skipped.
    if (!TargetImage) {
        engine::Log::Warningf("[Localizator] \"{}\" has no target image", gameObject().Path());
        return;
    }
    // Does not read Localizator::activeLanguage, so the picture can differ from the language of
    // the texts if that was set to something else.
    const bool russian = Localizator::LanguageForDevice(GetEngine().device().language()) == Language::RUS;
    TargetImage->picture = russian ? ruSprite : engSprite;
    // Has to follow the assignment above, because the size is taken from the picture the image
    // holds at that point.
    TargetImage->SetNativeSize();
}

}  // namespace game
