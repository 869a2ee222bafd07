// The atlas's first page starts small and grows: every entry keeps its place and its
// pixels through each growth, and later pages start at full size.
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/TextureAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using desktop::AtlasSlot;
using desktop::TextureAtlas;

namespace {

constexpr int kSide = 20;  // 24 with the borders

desktop::SurfacePtr Square(uint32_t argb, int side = kSide) {
    desktop::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, argb);
    // One odd corner, so an entry copied with an offset or flipped shows.
    static_cast<uint32_t*>(s->pixels)[0] = 0xFF010203u;
    return s;
}

struct Canvas {
    desktop::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    desktop::RendererPtr r{SDL_CreateSoftwareRenderer(surface.get())};

    // The entry drawn 1:1 at the origin, read back: {first pixel, centre pixel}.
    std::pair<uint32_t, uint32_t> Show(const TextureAtlas& atlas, const AtlasSlot& slot) {
        SDL_SetRenderDrawColor(r.get(), 0, 0, 0, 255);
        SDL_RenderClear(r.get());
        SDL_Texture* t = atlas.TextureOf(slot);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{0, 0, slot.rect.w, slot.rect.h};
        SDL_RenderCopy(r.get(), t, &slot.rect, &dst);
        uint32_t px[64 * 64] = {};
        SDL_RenderReadPixels(r.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, px, 64 * 4);
        return {px[0], px[(kSide / 2) * 64 + kSide / 2]};
    }
};

}  // namespace

TEST(TextureAtlasTest, FirstPageGrowsToFullSizeKeepingEveryEntryWhereItWas) {
    Canvas canvas;
    ASSERT_TRUE(canvas.r) << SDL_GetError();
    // Full pages of 192 x 96 (8 x 4 entries), the first starting at 48 x 24 (2 x 1).
    TextureAtlas atlas(canvas.r.get(), 192, 96, 2, 48, 24);
    std::vector<std::pair<AtlasSlot, uint32_t>> added;
    std::vector<SDL_Point> sizes;
    for (uint32_t i = 0; i < 32; ++i) {
        const uint32_t colour = 0xFF000000u | (i * 7 + 20) << 16 | (200 - i * 5) << 8 | (i * 3);
        desktop::SurfacePtr s = Square(colour);
        const std::optional<AtlasSlot> slot = atlas.Add(s.get());
        ASSERT_TRUE(slot) << "entry " << i;
        added.emplace_back(*slot, colour);
        const SDL_Point size = atlas.PageSize(0);
        if (sizes.empty() || sizes.back().x != size.x) sizes.push_back(size);
        // Everything added so far still reads back, from where it was put.
        for (const auto& [was, c] : added) {
            const auto [corner, centre] = canvas.Show(atlas, was);
            ASSERT_EQ(centre, c) << "entry at " << was.rect.x << "," << was.rect.y << " after " << i + 1 << " adds";
            ASSERT_EQ(corner, 0xFF010203u);
        }
    }
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].x, 48);
    EXPECT_EQ(sizes[1].x, 96);
    EXPECT_EQ(sizes[2].x, 192);
    EXPECT_EQ(sizes[2].y, 96);
    EXPECT_EQ(atlas.pageCount(), 1u);

    // A full first page: the next entry opens a second page, at full size at once.
    desktop::SurfacePtr more = Square(0xFF00FF00u);
    const std::optional<AtlasSlot> second = atlas.Add(more.get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 1);
    EXPECT_EQ(atlas.PageSize(1).x, 192);
    EXPECT_EQ(atlas.PageSize(1).y, 96);
    EXPECT_EQ(canvas.Show(atlas, *second).second, 0xFF00FF00u);
}

TEST(TextureAtlasTest, AnEntryTooBigForTheSmallPageGetsRoomInOneStep) {
    Canvas canvas;
    ASSERT_TRUE(canvas.r) << SDL_GetError();
    {
        // The first entry (44 x 44 with borders) is bigger than the 48 x 24 first page.
        TextureAtlas atlas(canvas.r.get(), 192, 96, 2, 48, 24);
        desktop::SurfacePtr big = Square(0xFF3366AAu, 40);
        const auto slot = atlas.Add(big.get());
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->page, 0);
        EXPECT_EQ(atlas.PageSize(0).x, 96);
        EXPECT_EQ(atlas.PageSize(0).y, 48);
        EXPECT_EQ(canvas.Show(atlas, *slot).second, 0xFF3366AAu);
    }
    {
        // One small entry, then one that needs two doublings: both read back, one page.
        TextureAtlas atlas(canvas.r.get(), 192, 96, 2, 48, 24);
        desktop::SurfacePtr small = Square(0xFF102030u), big = Square(0xFF405060u, 40);
        const auto a = atlas.Add(small.get());
        const auto b = atlas.Add(big.get());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->page, 0);
        EXPECT_EQ(atlas.PageSize(0).x, 192);
        EXPECT_EQ(atlas.PageSize(0).y, 96);
        EXPECT_EQ(canvas.Show(atlas, *a), std::make_pair(0xFF010203u, 0xFF102030u));
        EXPECT_EQ(canvas.Show(atlas, *b).second, 0xFF405060u);
    }
}

// A page grows only as far as the next entry needs, and not at all when even the full size
// has no room for it (the entry opens a new page then).
TEST(TextureAtlasTest, AGrowingPageStopsAtTheFirstSizeWithRoom) {
    Canvas canvas;
    ASSERT_TRUE(canvas.r) << SDL_GetError();
    struct Case {
        const char* what;
        int firstW, firstH;
        std::vector<int> sides;  // entries added in order (squares)
        int page;                // where the last one goes
        SDL_Point size0;         // page 0's size after it
    };
    const Case cases[] = {
        // A 20-high shelf; the 28 x 28 (with borders) entry needs a new shelf ending exactly at 48.
        {"a new shelf fits exactly", 48, 24, {16, 24}, 0, {96, 48}},
        // Full height from the start: four full shelves of 24; the ninth entry fits only by
        // lengthening a shelf exactly its height.
        {"a shelf of exactly its height", 48, 96, {20, 20, 20, 20, 20, 20, 20, 20, 20}, 0, {96, 96}},
        // Room below, but the page is narrower than the entry: it grows (an entry was once
        // put on a new shelf running past the page's right edge).
        {"a new shelf needs the width too", 24, 96, {20, 40}, 0, {48, 96}},
        // Shelves fill the full height and the wide entry fits no shelf even at full width.
        {"no room at any size", 96, 96, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 40}, 1,
         {96, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureAtlas atlas(canvas.r.get(), 192, 96, 2, c.firstW, c.firstH);
        std::optional<AtlasSlot> last;
        for (int side : c.sides) {
            desktop::SurfacePtr s = Square(0xFF204060u, side);
            last = atlas.Add(s.get());
            ASSERT_TRUE(last) << side;
        }
        EXPECT_EQ(last->page, c.page);
        const SDL_Point at = atlas.PageSize(last->page);
        EXPECT_LE(last->rect.x + last->rect.w + TextureAtlas::kBorder, at.x);
        EXPECT_LE(last->rect.y + last->rect.h + TextureAtlas::kBorder, at.y);
        EXPECT_EQ(atlas.PageSize(0).x, c.size0.x);
        EXPECT_EQ(atlas.PageSize(0).y, c.size0.y);
        EXPECT_EQ(canvas.Show(atlas, *last).second, 0xFF204060u);
    }
}

TEST(TextureAtlasTest, WhatCanNeverFitIsRefusedAndAFreedShelfIsUsedAgain) {
    Canvas canvas;
    ASSERT_TRUE(canvas.r) << SDL_GetError();
    TextureAtlas atlas(canvas.r.get(), 192, 96, 1, 48, 24);
    desktop::SurfacePtr tall(SDL_CreateRGBSurfaceWithFormat(0, 10, 60, 32, SDL_PIXELFORMAT_ARGB8888));
    EXPECT_FALSE(atlas.Fits(10, 60));
    EXPECT_FALSE(atlas.Add(tall.get()));
    EXPECT_EQ(atlas.pageCount(), 0u) << "nothing made for an entry that cannot fit";
    std::vector<AtlasSlot> slots;
    for (int i = 0; i < 32; ++i) {
        desktop::SurfacePtr s = Square(0xFF808080u);
        const auto slot = atlas.Add(s.get());
        ASSERT_TRUE(slot);
        slots.push_back(*slot);
    }
    desktop::SurfacePtr extra = Square(0xFFFF0000u);
    EXPECT_FALSE(atlas.Add(extra.get())) << "one page, full";
    for (const AtlasSlot& s : slots)
        if (s.shelf == 0) atlas.Remove(s);
    const auto reused = atlas.Add(extra.get());
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->shelf, 0);
    EXPECT_EQ(canvas.Show(atlas, *reused).second, 0xFFFF0000u);
}

TEST(TextureAtlasTest, AnEntryGoesToTheTightestShelfThatTakesIt) {
    Canvas canvas;
    ASSERT_TRUE(canvas.r) << SDL_GetError();
    TextureAtlas atlas(canvas.r.get(), 192, 96, 1, 192, 96);
    desktop::SurfacePtr small = Square(0xFF112233u), large = Square(0xFF445566u, 28);
    const auto a = atlas.Add(small.get());  // opens a shelf 24 high
    const auto b = atlas.Add(large.get());  // too tall for it: a shelf 32 high
    const auto c = atlas.Add(small.get());  // fits both; the 24 one wastes nothing
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->shelf, 0);
    EXPECT_EQ(b->shelf, 1);
    EXPECT_EQ(c->shelf, 0);
    EXPECT_EQ(canvas.Show(atlas, *c).second, 0xFF112233u);
}
