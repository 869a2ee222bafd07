/*
 * Checks that emoji pictures survive a round trip through an atlas directory holding an index,
 * emoji.json, and a picture, emoji.png. Each test draws synthetic surfaces, writes them to its own
 * temporary directory, then reads them back through the atlas or a font book. Comparison is pixel
 * for pixel, alpha included, so scaling or blending on the way would fail it.
 */
#include "hosts/desktop/EmojiAtlas.h"
#include "hosts/desktop/FontBook.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using desktop::EmojiAtlas;
using desktop::SurfacePtr;

namespace {
// A w x h picture whose every pixel is distinct (and half transparent at odd columns).
SurfacePtr Pattern(int w, int h, uint32_t seed) {
    // The multiplier is odd, so pixel indices below 2^24 keep different colours after the mask;
    // the seed shifts the whole sequence, which tells one picture from another.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                ((x % 2 ? 0x80u : 0xFFu) << 24) | ((seed * 7919u + uint32_t(y * w + x) * 2654435761u) & 0xFFFFFF);
    return s;
}
std::vector<uint32_t> Pixels(const SDL_Surface& s) {
    // Rows are walked by pitch but only w pixels are taken, so padding never enters the
    // comparison. The cast needs a 32-bit format.
    std::vector<uint32_t> out;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) out.push_back(static_cast<const uint32_t*>(s.pixels)[y * (s.pitch / 4) + x]);
    return out;
}
}  // namespace

TEST(EmojiAtlasTest, PicturesComeBackExactlyAsWrittenWhateverTheirSizes) {
    testsupport::TempDir dir;
    std::vector<EmojiAtlas::Entry> entries;
    // Wide enough that the pictures need more than one row.
    for (int i = 0; i < 20; ++i) entries.push_back({"e" + std::to_string(i), Pattern(136 + i, 128 - i, uint32_t(i))});
    ASSERT_TRUE(EmojiAtlas::Write(dir, entries));
    auto atlas = EmojiAtlas::Load(dir);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->size(), entries.size());
    for (const auto& e : entries) {
        SurfacePtr back = atlas->Picture(e.utf8);
        ASSERT_TRUE(back) << e.utf8;
        EXPECT_EQ(back->w, e.picture->w) << e.utf8;
        EXPECT_EQ(back->h, e.picture->h) << e.utf8;
        EXPECT_EQ(Pixels(*back), Pixels(*e.picture)) << e.utf8;
    }
    EXPECT_FALSE(atlas->Picture("not there"));
}

TEST(EmojiAtlasTest, ABrokenIndexIsRefusedOrItsBadEntriesSkipped) {
    testsupport::TempDir dir;
    std::vector<EmojiAtlas::Entry> entries;
    entries.push_back({"a", Pattern(4, 4, 1)});
    ASSERT_TRUE(EmojiAtlas::Write(dir, entries));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load.
    auto writeIndex = [&](const char* text) { std::ofstream(dir.path() / "emoji.json", std::ios::trunc) << text; };

    // "outside" starts at 2 and spans 4, reaching 6 on a picture written for one 4 x 4 entry.
    writeIndex(R"({"a": [0, 0, 4, 4], "outside": [2, 2, 4, 4], "short": [0, 0], "text": "x", "neg": [-1, 0, 1, 1]})");
    auto atlas = EmojiAtlas::Load(dir);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->size(), 1u) << "only the entry that lies inside the picture is kept";
    EXPECT_TRUE(atlas->Picture("a"));

    for (const char* bad : {"[1, 2]", "{not json", ""}) {
        writeIndex(bad);
        EXPECT_FALSE(EmojiAtlas::Load(dir)) << bad;
    }
    std::filesystem::remove(dir.path() / "emoji.png");
    // A valid index is restored so that the missing picture alone can cause the refusal.
    writeIndex(R"({"a": [0, 0, 4, 4]})");
    EXPECT_FALSE(EmojiAtlas::Load(dir)) << "no picture";
}

TEST(EmojiAtlasTest, AFontBookWithAnAtlasDrawsItsEmojiFromIt) {
    testsupport::TempDir dir;
    std::vector<EmojiAtlas::Entry> entries;
    entries.push_back({"\xF0\x9F\x8E\x81", Pattern(136, 128, 3)});
    ASSERT_TRUE(EmojiAtlas::Write(dir, entries));
    desktop::FontBook fonts;
    fonts.UseEmojiAtlas(dir.path());
    SurfacePtr s = fonts.RenderEmoji("\xF0\x9F\x8E\x81");
    ASSERT_TRUE(s);
    EXPECT_EQ(Pixels(*s), Pixels(*entries[0].picture));
    EXPECT_FALSE(fonts.RenderEmoji("\xF0\x9F\x8D\x8E")) << "not in the atlas: nothing, even where the font has it";
}
