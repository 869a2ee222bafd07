#pragma once
// Frames drawn by SDL's software renderer into memory, with no window and no display:
// screenshots of the running game and the renderer's tests. Same drawing code as the
// window (SdlRenderer).
#include "engine/core/Engine.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SdlRenderer.h"

#include <memory>
#include <string>

namespace desktop {

class SoftwareCanvas {
public:
    SoftwareCanvas(FontBook& fonts, const engine::PictureRegistry* pictures, int width = engine::kCanvasWidth,
                   int height = engine::kCanvasHeight);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False when SDL could not make the surface or renderer; error() says why.
    bool ok() const { return _renderer != nullptr; }
    const std::string& error() const { return _error; }
    SdlRenderer& renderer() { return *_renderer; }
    // Finishes queued drawing, so pixels can be read (call after End).
    void Flush();
    // 0xAARRGGBB of an output pixel; 0 outside.
    uint32_t Pixel(int x, int y) const;
    int width() const { return _width; }
    int height() const { return _height; }
    bool SavePng(const std::string& path, std::string* error) const;

private:
    int _width, _height;
    std::string _error;
    SurfacePtr _surface;
    RendererPtr _software;
    std::unique_ptr<SdlRenderer> _renderer;
};

// Writes an ARGB8888 surface as an RGBA PNG, through a temporary file renamed into
// place, so a failed write never leaves a half file under `path`.
bool WritePng(const std::string& path, SDL_Surface* argb, std::string* error);

// Renders the current scene at 1080 x 1920 and writes it to `pngPath`. False with a
// one-line reason in `error` when nothing could be written.
bool SaveScreenshot(engine::Engine& e, const std::string& pngPath, std::string* error);

}  // namespace desktop
