#pragma once
// Pictures, shape masks and text share a few large textures: with Mesa's software GL
// every change of texture between two draws costs about as much as thirty draws, so a
// frame drawn from one texture batches into a handful of calls.
//
// Pages are packed in shelves (rows of one height); every entry keeps a transparent
// border so filtering never bleeds a neighbour in. Freed entries give their shelf back
// once the whole shelf is free.
#include "hosts/desktop/SdlHandles.h"

#include <optional>
#include <vector>

namespace desktop {

struct AtlasSlot {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};  // the entry's pixels within the texture (border excluded)
    int page = -1, shelf = -1;
};

class TextureAtlas {
public:
    TextureAtlas(SDL_Renderer* renderer, int pageWidth = 2048, int pageHeight = 1024, int maxPages = 4);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies an ARGB8888 surface in; nullopt when it does not fit any page.
    std::optional<AtlasSlot> Add(SDL_Surface* argb);
    void Remove(const AtlasSlot& slot);
    size_t pageCount() const { return _pages.size(); }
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
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    std::optional<AtlasSlot> Place(int page, int w, int h);
    bool Upload(const AtlasSlot& slot, SDL_Surface* argb);

    SDL_Renderer* _renderer;
    int _pageW, _pageH, _maxPages;
    std::vector<Page> _pages;
    std::vector<uint32_t> _staging;
};

}  // namespace desktop
