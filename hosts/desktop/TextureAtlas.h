#pragma once
// Pictures, shape masks and text share a few large textures: with Mesa's software GL
// every change of texture between two draws costs about as much as thirty draws, so a
// frame drawn from one texture batches into a handful of calls.
//
// Pages are packed in shelves (rows of one height); every entry keeps a transparent
// border so filtering never bleeds a neighbour in. Freed entries give their shelf back
// once the whole shelf is free.
//
// The first page starts small (big enough for its first entry) and doubles when full, up
// to the full page size: making and uploading a full page costs more than the whole rest
// of the first frame's drawing, which needs a few entries only. Until it is full size the
// page keeps a copy of its pixels, to fill the bigger texture that replaces it; entries
// keep their place, so only the texture (TextureOf) changes.
#include "hosts/desktop/SdlHandles.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

struct AtlasSlot {
    SDL_Rect rect{};  // the entry's pixels within its page (border excluded)
    int page = -1, shelf = -1;
};

class TextureAtlas {
public:
    TextureAtlas(SDL_Renderer* renderer, int pageWidth = 2048, int pageHeight = 1024, int maxPages = 4,
                 int firstPageWidth = 512, int firstPageHeight = 256);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies an ARGB8888 surface in; nullopt when it does not fit any page.
    std::optional<AtlasSlot> Add(SDL_Surface* argb);
    void Remove(const AtlasSlot& slot);
    // The texture holding the slot's page now (it changes when the page grows).
    SDL_Texture* TextureOf(const AtlasSlot& slot) const;
    size_t pageCount() const { return _pages.size(); }
    // Size of a page's texture now.
    SDL_Point PageSize(int page) const;
    // Whether a surface of this size could ever fit.
    bool Fits(int w, int h) const;

    static constexpr int kBorder = 2;

private:
    struct Shelf {
        int y, h;
        int x = 0;
        int live = 0;
    };
    struct Page {
        TexturePtr texture;
        int w = 0, h = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
        std::vector<uint32_t> copy;  // w x h pixels, while the page may still grow
    };
    std::optional<AtlasSlot> Place(int page, int w, int h);
    bool Upload(const AtlasSlot& slot, SDL_Surface* argb);
    TexturePtr MakePageTexture(int w, int h);
    // Whether a page of w x h would take an entry of needW x needH (borders included).
    static bool Room(const Page& page, int w, int h, int needW, int needH);
    // w x h, doubled (up to the full page size) until the page has room for the entry.
    SDL_Point Enlarged(const Page& page, int w, int h, int needW, int needH) const;
    // Doubles a page that is not full size yet, as many times as an entry of needW x needH
    // needs; false when it cannot or the entry would still not fit.
    bool Grow(Page& page, int needW, int needH);

    SDL_Renderer* _renderer;
    int _pageW, _pageH, _maxPages, _firstW, _firstH;
    std::vector<Page> _pages;
    std::vector<uint32_t> _staging;
};

}  // namespace desktop
