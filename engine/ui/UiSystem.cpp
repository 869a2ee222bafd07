/*
 * Implements the engine-wide UI services: swapping the text measurer, logging warnings once per
 * key, and classifying components. KindOf fills a per-type cache on first sight, so later
 * components of the same type cost one lookup. Classes derived from the tested types get the same
 * flags.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TrailRenderer.h"

namespace engine {

void UiSystem::SetMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
    // Null falls back to the approximate measurer, so measurer() can dereference without a check.
    _measurer = measurer ? std::move(measurer) : std::make_shared<ApproxTextMeasurer>();
    ++_measurerGeneration;
}

void UiSystem::WarnOnce(const std::string& key, const std::string& message) {
    if (_warned.insert(key).second) Log::Warning(message);
}

uint32_t UiSystem::KindOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = _kinds.find(type); it != _kinds.end()) return it->second;
    uint32_t k = 0;
    const Component* p = &c;
    if (dynamic_cast<const RectTransform*>(p)) k |= kUiRect;
    if (dynamic_cast<const Canvas*>(p)) k |= kUiCanvas;
    if (dynamic_cast<const CanvasGroup*>(p)) k |= kUiGroup;
    if (dynamic_cast<const Graphic*>(p)) k |= kUiGraphic;
    if (dynamic_cast<const Image*>(p)) k |= kUiImage;
    if (dynamic_cast<const TrailRenderer*>(p)) k |= kUiTrail;
    if (dynamic_cast<const RectMask2D*>(p)) k |= kUiMask;
    if (dynamic_cast<const ScrollRect*>(p)) k |= kUiScroll;
    if (dynamic_cast<const Selectable*>(p)) k |= kUiSelectable;
    if (dynamic_cast<const SpriteRenderer*>(p)) k |= kUiSprite;
    if (dynamic_cast<const Camera*>(p)) k |= kUiCamera;
    // A result of 0 is cached too; a type that is both Graphic and Image gets 8 | 16 = 24.
    _kinds.emplace(type, k);
    return k;
}

}  // namespace engine
