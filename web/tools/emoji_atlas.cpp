// pr-emoji-atlas OUT_DIR LIST: renders each colour emoji named in LIST (one UTF-8 sequence a
// line) with the emoji font, the way the window draws it, into OUT_DIR/emoji.png and
// OUT_DIR/emoji.json. The browser build ships that atlas instead of the font.
#include "hosts/desktop/EmojiAtlas.h"
#include "hosts/desktop/FontBook.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pr-emoji-atlas OUT_DIR LIST\n");
        return 2;
    }
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "pr-emoji-atlas: cannot read %s\n", argv[2]);
        return 2;
    }
    desktop::FontBook fonts;
    std::vector<desktop::EmojiAtlas::Entry> entries;
    std::set<std::string> seen;
    int missing = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || !seen.insert(line).second) continue;
        desktop::SurfacePtr s = fonts.RenderEmoji(line);
        if (!s) {
            ++missing;
            continue;
        }
        entries.push_back({line, std::move(s)});
    }
    if (entries.empty()) {
        std::fprintf(stderr, "pr-emoji-atlas: no picture rendered (is fonts-noto-color-emoji installed?)\n");
        return 1;
    }
    if (!desktop::EmojiAtlas::Write(argv[1], entries)) return 1;
    std::printf("pr-emoji-atlas: %zu pictures, %d without a glyph\n", entries.size(), missing);
    return 0;
}
