// The remote privacy-policy text: its backslash escapes removed, then read as rich text and
// laid out the way the policy windows show it.
#include "engine/core/Utf8.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "fuzz/FuzzSupport.h"
#include "privacy/Unescape.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();)
        if (engine::NextCodePoint(s, i) == engine::kBadUtf8) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = privacy::UnescapeText(text);
    if (text.find('\\') == std::string_view::npos) FUZZ_CHECK(shown == text);
    // Escapes only ever add whole characters.
    if (IsUtf8(text)) FUZZ_CHECK(IsUtf8(shown));

    const auto spans = engine::ParseRichText(shown);
    engine::ApproxTextMeasurer measurer;
    const auto layout = engine::LayoutText(spans, {1000, 0}, 40, engine::TextAlign::UpperLeft, "en",
                                           engine::Color::Black(), 1, measurer);
    FUZZ_CHECK(layout.height >= 0 && layout.width >= 0);
    return 0;
}
