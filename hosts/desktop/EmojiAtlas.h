#pragma once
// Colour emoji pictures rendered ahead of time into one picture: emoji.png, with emoji.json
// beside it naming each picture's rectangle ({"<utf8>": [x, y, w, h], ...}). A build that
// does not ship the emoji font (the browser's) draws its pictures from here.
#include "hosts/desktop/SdlHandles.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class EmojiAtlas {
public:
    struct Entry {
        std::string utf8;
        SurfacePtr picture;  // ARGB8888
    };
    // Packs the pictures in rows into dir/emoji.png and dir/emoji.json; false (logged) on failure.
    static bool Write(const std::filesystem::path& dir, const std::vector<Entry>& entries);
    // Reads dir/emoji.png and dir/emoji.json; nullopt (logged) when either is missing or malformed.
    static std::optional<EmojiAtlas> Load(const std::filesystem::path& dir);

    // A copy of the picture of `utf8` (ARGB8888), or null when the atlas has none.
    SurfacePtr Picture(const std::string& utf8) const;
    size_t size() const { return _rects.size(); }

private:
    struct Rect {
        int x, y, w, h;
    };
    int _width = 0, _height = 0;
    std::vector<uint32_t> _pixels;  // ARGB, row-major
    std::map<std::string, Rect> _rects;
};

}  // namespace desktop
