/*
 * Packs separate emoji surfaces into one PNG with a JSON index of rectangles, and reads the pair
 * back. Write lays out the rectangles in a first pass and copies the pixels in a second pass over
 * the same entries. Load keeps a rectangle only after checking it against the picture's size, and
 * Picture relies on that to copy rows without range checks of its own. In memory the atlas is rows
 * of 32-bit ARGB words without padding.
 */
#include "hosts/desktop/EmojiAtlas.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {
constexpr int kMaxWidth = 2048;
constexpr int kGap = 1;  // keeps scaled pictures from bleeding into their neighbours
}  // namespace

// Entries without a picture are left out. If two entries have the same text, both are packed but
// the index names the later one.
bool EmojiAtlas::Write(const std::filesystem::path& dir, const std::vector<Entry>& entries) {
    // Shelves: left to right, a new row when the next picture does not fit.
    nlohmann::json index = nlohmann::json::object();
    // One rectangle for each entry that has a picture, in entry order. The second loop walks it
    // with r, so both loops must skip the same entries.
    std::vector<Rect> rects;
    int x = 0, y = 0, rowHeight = 0, width = 1;
    for (const auto& e : entries) {
        if (!e.picture) continue;
        const int w = e.picture->w, h = e.picture->h;
        // The test x > 0 gives a picture wider than the limit a row of its own. With pictures of
        // 136 x 128, fourteen fit: the fifteenth would end at 14 * 137 + 136 = 2054, so it goes to
        // (0, 129).
        if (x > 0 && x + w > kMaxWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        rects.push_back({x, y, w, h});
        index[e.utf8] = {x, y, w, h};
        x += w + kGap;
        // x already includes the gap, so the atlas may end in one empty column.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // Height and width are at least 1, since a PNG cannot have an empty side.
    const int height = std::max(1, y + rowHeight);
    // Zero is fully transparent, which is what the gaps and the unused row ends stay.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    size_t r = 0;
    for (const auto& e : entries) {
        if (!e.picture) continue;
        SurfacePtr argb(SDL_ConvertSurfaceFormat(e.picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) {
            engine::Log::Errorf("emoji atlas: cannot convert the picture of \"{}\": {}", e.utf8, SDL_GetError());
            return false;
        }
        const Rect& at = rects[r++];
        // Copied row by row because SDL's pitch is in bytes and may include padding, while atlas
        // rows are width words apart.
        for (int row = 0; row < at.h; ++row)
            std::memcpy(&pixels[static_cast<size_t>(at.y + row) * width + at.x],
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(row) * argb->pitch,
                        static_cast<size_t>(at.w) * 4);
    }
    // The error code is not looked at: without the directory, writing the PNG below fails and is
    // logged.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;  // ARGB8888 words in little-endian memory
    const std::string png = (dir / "emoji.png").string();
    if (!png_image_write_to_file(&image, png.c_str(), 0, pixels.data(), width * 4, nullptr)) {
        engine::Log::Errorf("emoji atlas: cannot write {}: {}", png, image.message);
        return false;
    }
    std::ofstream json(dir / "emoji.json", std::ios::trunc);
    json << index.dump(1) << '\n';
    if (!json) {
        engine::Log::Errorf("emoji atlas: cannot write {}", (dir / "emoji.json").string());
        return false;
    }
    return true;
}

// A file that cannot be read or parsed fails the whole load, while a bad index entry costs just
// its own emoji.
std::optional<EmojiAtlas> EmojiAtlas::Load(const std::filesystem::path& dir) {
    EmojiAtlas atlas;
    const std::string png = (dir / "emoji.png").string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        engine::Log::Errorf("emoji atlas: cannot read {}: {}", png, image.message);
        return std::nullopt;
    }
    // Set between the two read calls: libpng converts the file to this layout, the same one Write
    // uses.
    image.format = PNG_FORMAT_BGRA;
    atlas._width = static_cast<int>(image.width);
    atlas._height = static_cast<int>(image.height);
    // Must have its full size before the pixels are read straight into it.
    atlas._pixels.resize(static_cast<size_t>(atlas._width) * atlas._height);
    if (!png_image_finish_read(&image, nullptr, atlas._pixels.data(), atlas._width * 4, nullptr)) {
        engine::Log::Errorf("emoji atlas: cannot read {}: {}", png, image.message);
        png_image_free(&image);
        return std::nullopt;
    }

    std::ifstream in(dir / "emoji.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json index = engine::ParseJsonGuarded(text.str());
    if (!in || !index.is_object()) {
        engine::Log::Errorf("emoji atlas: {} is missing or not a JSON object", (dir / "emoji.json").string());
        return std::nullopt;
    }
    for (const auto& [utf8, r] : index.items()) {
        const bool shaped = r.is_array() && r.size() == 4 &&
                            std::all_of(r.begin(), r.end(), [](const auto& v) { return v.is_number_integer(); });
        if (!shaped) {
            engine::Log::Warningf("emoji atlas: the entry for \"{}\" is not [x, y, w, h]; skipped", utf8);
            continue;
        }
        const Rect rect{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
        // Compares x with the width minus w, as x + w could overflow on huge numbers in the index.
        // In an atlas 200 wide, a picture 136 wide may start at 64 at most.
        if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x > atlas._width - rect.w ||
            rect.y > atlas._height - rect.h) {
            engine::Log::Warningf("emoji atlas: the rectangle of \"{}\" lies outside the picture; skipped", utf8);
            continue;
        }
        atlas._rects[utf8] = rect;
    }
    return atlas;
}

// The caller owns the returned surface. It is also null when SDL cannot create one.
SurfacePtr EmojiAtlas::Picture(const std::string& utf8) const {
    auto it = _rects.find(utf8);
    if (it == _rects.end()) return nullptr;
    const Rect& r = it->second;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    // Source rows are _width words apart, target rows pitch bytes apart.
    for (int row = 0; row < r.h; ++row)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch,
                    &_pixels[static_cast<size_t>(r.y + row) * _width + r.x], static_cast<size_t>(r.w) * 4);
    return s;
}

}  // namespace desktop
