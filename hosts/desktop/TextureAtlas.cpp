/*
 * Surfaces are packed into rows on a few shared textures, and callers get back a slot that says
 * where the pixels went. Add drives the work: Place looks for space on each page in turn, Grow
 * enlarges a page that is still small, a new page is opened if none has room, and Upload then
 * writes the pixels. A slot refers to its page and shelf by index, so pages and shelves are
 * appended and never erased or reordered. Remove uses those indices to count entries out of a
 * shelf.
 */
#include "hosts/desktop/TextureAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace desktop {

// No texture is made here; the first page waits for the first Add. Both full page sizes must be at
// least 1, because std::clamp needs its upper bound not to be below its lower one.
TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageWidth, int pageHeight, int maxPages, int firstPageWidth,
                           int firstPageHeight)
    : _renderer(renderer),
      _pageW(pageWidth),
      _pageH(pageHeight),
      _maxPages(maxPages),
      _firstW(std::clamp(firstPageWidth, 1, pageWidth)),
      _firstH(std::clamp(firstPageHeight, 1, pageHeight)) {}

// Judged against the full page size, not a page's present one. Height is held to three fifths of a
// page: for 1024 rows that is 614 with borders, so 610 for the surface itself.
bool TextureAtlas::Fits(int w, int h) const {
    return w > 0 && h > 0 && w + 2 * kBorder <= _pageW && h + 2 * kBorder <= _pageH * 3 / 5;
}

// A default slot has page -1 and gives null. The atlas owns the texture, and Grow destroys the old
// one, so ask again after an Add instead of keeping the pointer.
SDL_Texture* TextureAtlas::TextureOf(const AtlasSlot& slot) const {
    if (slot.page < 0 || slot.page >= static_cast<int>(_pages.size())) return nullptr;
    return _pages[static_cast<size_t>(slot.page)].texture.get();
}

SDL_Point TextureAtlas::PageSize(int page) const {
    if (page < 0 || page >= static_cast<int>(_pages.size())) return {0, 0};
    const Page& p = _pages[static_cast<size_t>(page)];
    return {p.w, p.h};
}

// Reserves space without touching pixels. The page index must be valid, as it is not checked here.
std::optional<AtlasSlot> TextureAtlas::Place(int pageIndex, int w, int h) {
    Page& page = _pages[static_cast<size_t>(pageIndex)];
    const int needW = w + 2 * kBorder, needH = h + 2 * kBorder;
    // The tightest shelf that is not much taller than the entry; then a new shelf; then any.
    int best = -1;
    // The first pass refuses shelves that would waste much height: an entry needing 20 rows
    // accepts shelves up to 34. If none suits, a new shelf is opened, and the second pass takes a
    // shelf of any sufficient height when there is no space for a new one.
    for (int pass = 0; pass < 2 && best < 0; ++pass) {
        for (size_t i = 0; i < page.shelves.size(); ++i) {
            const Shelf& s = page.shelves[i];
            if (s.h < needH || s.x + needW > page.w) continue;
            if (pass == 0 && s.h > needH + needH / 2 + 4) continue;
            if (best < 0 || s.h < page.shelves[static_cast<size_t>(best)].h) best = static_cast<int>(i);
        }
        if (best < 0 && pass == 0 && page.nextY + needH <= page.h && needW <= page.w) {
            // The first entry fixes the shelf's height for good, even after the shelf empties.
            page.shelves.push_back({page.nextY, needH});
            page.nextY += needH;
            best = static_cast<int>(page.shelves.size()) - 1;
        }
    }
    if (best < 0) return std::nullopt;
    Shelf& s = page.shelves[static_cast<size_t>(best)];
    AtlasSlot slot;
    slot.rect = {s.x + kBorder, s.y + kBorder, w, h};
    slot.page = pageIndex;
    slot.shelf = best;
    // The position moves right by the bordered width, so neighbouring entries have two borders
    // between them.
    s.x += needW;
    ++s.live;
    return slot;
}

bool TextureAtlas::Upload(const AtlasSlot& slot, SDL_Surface* s) {
    // The entry with its transparent border, in one upload.
    const int w = slot.rect.w + 2 * kBorder, h = slot.rect.h + 2 * kBorder;
    // Clearing the reused buffer makes the border transparent. The border must be sent with the
    // entry because a new SDL texture has undefined contents.
    _staging.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < slot.rect.h; ++y) {
        // Rows are found by pitch, which is in bytes and may include padding after the pixels.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(src, src + slot.rect.w, _staging.begin() + static_cast<std::ptrdiff_t>((y + kBorder) * w + kBorder));
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    const SDL_Rect area{slot.rect.x - kBorder, slot.rect.y - kBorder, w, h};
    Page& page = _pages[static_cast<size_t>(slot.page)];
    // A non-empty copy marks a page that can still grow, so it must receive the same pixels as the
    // texture or the entry would be lost at the next growth.
    if (!page.copy.empty())
        for (int y = 0; y < h; ++y)
            std::copy_n(_staging.begin() + static_cast<std::ptrdiff_t>(y * w), w,
                        page.copy.begin() + static_cast<std::ptrdiff_t>((area.y + y) * page.w + area.x));
    return SDL_UpdateTexture(page.texture.get(), &area, _staging.data(), w * 4) == 0;
}

TexturePtr TextureAtlas::MakePageTexture(int w, int h) {
    TexturePtr t(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t) {
        engine::Log::Warningf("renderer: no texture page of {}x{}: {}", w, h, SDL_GetError());
        return t;
    }
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

// Takes the size as a parameter so that Grow can test one before making a texture. A wider page
// also lengthens its existing shelves, hence the second test.
bool TextureAtlas::Room(const Page& page, int w, int h, int needW, int needH) {
    if (page.nextY + needH <= h && needW <= w) return true;
    return std::any_of(page.shelves.begin(), page.shelves.end(),
                       [&](const Shelf& s) { return s.h >= needH && s.x + needW <= w; });
}

// Stops at the full page size even without room, so Grow checks the result again. For an entry
// needing 304x404, an empty 512x256 page becomes 1024x512.
SDL_Point TextureAtlas::Enlarged(const Page& page, int w, int h, int needW, int needH) const {
    while (!Room(page, w, h, needW, needH) && (w < _pageW || h < _pageH)) {
        w = std::min(w * 2, _pageW);
        h = std::min(h * 2, _pageH);
    }
    return {w, h};
}

// The page is changed only after the new texture is made and filled, so a failure leaves the old
// one in use.
bool TextureAtlas::Grow(Page& page, int needW, int needH) {
    if (page.copy.empty()) return false;  // full size already
    // Straight to the first doubling with room: each texture made on the way costs a
    // page upload, and the first frame pays for them.
    const SDL_Point size =
        Enlarged(page, std::min(page.w * 2, _pageW), std::min(page.h * 2, _pageH), needW, needH);
    const int w = size.x, h = size.y;
    if (!Room(page, w, h, needW, needH)) return false;
    TexturePtr t = MakePageTexture(w, h);
    if (!t) return false;
    std::vector<uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Rows are copied one by one because the row length changes from the old width to the new.
    // Each texel keeps its x and y, which keeps existing slots valid.
    for (int y = 0; y < page.h; ++y)
        std::copy_n(page.copy.begin() + static_cast<std::ptrdiff_t>(y * page.w), page.w,
                    copy.begin() + static_cast<std::ptrdiff_t>(y * w));
    // Only rows that hold entries: texels outside every entry and its border are never
    // sampled, so the rest of the page needs no upload.
    if (page.nextY > 0) {
        const SDL_Rect used{0, 0, w, page.nextY};
        if (SDL_UpdateTexture(t.get(), &used, copy.data(), w * 4) != 0) {
            engine::Log::Warningf("renderer: cannot fill a texture page of {}x{}: {}", w, h, SDL_GetError());
            return false;
        }
    }
    page.texture = std::move(t);  // SDL draws what is queued with the old one first
    page.w = w;
    page.h = h;
    // At full size the copy is emptied, which is also what tells Grow and Upload that the page is
    // finished growing.
    if (w == _pageW && h == _pageH) {
        page.copy = {};
    } else {
        page.copy = std::move(copy);
    }
    return true;
}

std::optional<AtlasSlot> TextureAtlas::Add(SDL_Surface* argb) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || !Fits(argb->w, argb->h)) return std::nullopt;
    const int needW = argb->w + 2 * kBorder, needH = argb->h + 2 * kBorder;
    std::optional<AtlasSlot> slot;
    for (int p = 0; p < static_cast<int>(_pages.size()) && !slot; ++p) {
        slot = Place(p, argb->w, argb->h);
        if (!slot && Grow(_pages[static_cast<size_t>(p)], needW, needH)) slot = Place(p, argb->w, argb->h);
    }
    if (!slot && static_cast<int>(_pages.size()) < _maxPages) {
        // Only the first page starts small (but big enough for its first entry): a second
        // one means a busy screen.
        SDL_Point size{_pageW, _pageH};
        // An empty Page stands for the one about to be made, so the size depends on this entry
        // alone.
        if (_pages.empty()) size = Enlarged(Page{}, _firstW, _firstH, needW, needH);
        const int w = size.x, h = size.y;
        TexturePtr t = MakePageTexture(w, h);
        if (!t) return std::nullopt;
        Page page{std::move(t), w, h, {}, 0, {}};
        if (w != _pageW || h != _pageH) page.copy.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        _pages.push_back(std::move(page));
        slot = Place(static_cast<int>(_pages.size()) - 1, argb->w, argb->h);
    }
    if (!slot) return std::nullopt;
    // Remove takes back the live count. The width is regained only if the shelf is then empty.
    if (!Upload(*slot, argb)) {
        Remove(*slot);
        return std::nullopt;
    }
    return slot;
}

// Call it once per slot, since the shelf keeps a count and not a list of its entries. With three
// entries on a shelf, the first two removals free no space; the third sets the position back to 0.
void TextureAtlas::Remove(const AtlasSlot& slot) {
    if (slot.page < 0 || slot.page >= static_cast<int>(_pages.size())) return;
    Page& page = _pages[static_cast<size_t>(slot.page)];
    if (slot.shelf < 0 || slot.shelf >= static_cast<int>(page.shelves.size())) return;
    Shelf& s = page.shelves[static_cast<size_t>(slot.shelf)];
    if (--s.live <= 0) {
        s.live = 0;
        s.x = 0;  // the whole shelf is free again
    }
}

}  // namespace desktop
