/*
 * Estimates text width without fonts and keeps the table of named pictures.
 */
#include "engine/render/Renderer.h"

namespace engine {

float ApproxTextMeasurer::Width(const std::string& utf8, float size, bool bold, bool, const std::string&) {
    size_t glyphs = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++glyphs;  // count code points, not bytes
    // Four regular characters at size 40 give 4 * 40 * 0.55 = 88.
    return static_cast<float>(glyphs) * size * (bold ? 0.6f : 0.55f);
}

void PictureRegistry::Register(const std::string& name, PictureSource source) {
    _pictures[name] = std::move(source);
    // Replacing a picture counts too, so generation() changes on every registration.
    ++_generation;
}

const PictureSource* PictureRegistry::Find(const std::string& name) const {
    auto it = _pictures.find(name);
    return it == _pictures.end() ? nullptr : &it->second;
}

Vec2 PictureRegistry::NativeSize(const std::string& name) const {
    // Emoji are answered before the lookup; an unknown name gives a zero size.
    if (IsEmoji(name)) return {128, 128};
    if (auto* p = Find(name)) return {static_cast<float>(p->width), static_cast<float>(p->height)};
    return {0, 0};
}

}  // namespace engine
