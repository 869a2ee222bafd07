#pragma once
// Presenting only the part of the window that changed.
//
// SDL presents by swapping buffers, after which the back buffer is undefined, so every
// present has to repaint the whole window: with software GL that is a full-window pass
// of the rasteriser per frame, several times the cost of a turning ring. Where the
// driver can copy a rectangle of the back buffer to the window instead (Mesa's software
// GL on X11), the back buffer keeps the whole frame and a change costs only its area.
#include <SDL2/SDL.h>

#include <memory>

namespace desktop {

class PartialPresent {
public:
    // Null unless `renderer` draws with software GL into an X11 window whose GLX can
    // copy part of the back buffer; the renderer's GL context must be current.
    static std::unique_ptr<PartialPresent> For(SDL_Renderer* renderer);

    // Copies `r` (output pixels, origin top-left) of the back buffer to the window. The
    // back buffer keeps its contents.
    void Present(const SDL_Rect& r, int outputHeight);

    using CopyFn = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using DisplayFn = void* (*)();
    using DrawableFn = unsigned long (*)();

private:
    PartialPresent(CopyFn copy, DisplayFn display, DrawableFn drawable)
        : _copy(copy), _display(display), _drawable(drawable) {}
    CopyFn _copy;
    DisplayFn _display;
    DrawableFn _drawable;
};

}  // namespace desktop
