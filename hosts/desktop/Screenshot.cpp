/*
 * Draws a scene into an ARGB surface in memory and saves it as a PNG. SaveScreenshot builds a
 * SoftwareCanvas, lets the scene draw through its renderer, flushes, then saves; the flush has to
 * come before pixels are read. WritePng encodes into a temporary file and renames it over the
 * target only after every step has succeeded, so a failed save leaves an earlier picture intact.
 */
#include "hosts/desktop/Screenshot.h"

#include "hosts/desktop/SceneDraw.h"

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace desktop {
namespace {

struct PngError {
    char message[256];
};

// libpng requires that an error handler does not return, hence the jump. The text is copied first,
// cut to 255 characters, because libpng may have built it in a stack frame that the jump discards.
void OnPngError(png_structp png, png_const_charp msg) {
    auto* err = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(err->message, sizeof err->message, "%s", msg);
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Plain C state only between setjmp and longjmp: nothing here has a destructor.
bool WriteRows(FILE* f, SDL_Surface* s, uint8_t* row, PngError* err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, err, OnPngError, OnPngWarning);
    if (!png) {
        std::snprintf(err->message, sizeof err->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Errors raised by the calls below come back here with setjmp non-zero and the message already
    // filled in; only a null info needs its own text. Both pointers were set before setjmp and are
    // not reassigned, so they are still valid for the cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info) std::snprintf(err->message, sizeof err->message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);  // screenshots are taken often; size matters less
    png_write_info(png, info);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be larger than 4 * w.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = src[x];
            // Shifts work on the pixel's value, so byte order does not matter: 0x80FF4020 becomes
            // FF 40 20 80, which is R, G, B, A.
            row[4 * x + 0] = static_cast<uint8_t>(p >> 16);
            row[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[4 * x + 2] = static_cast<uint8_t>(p);
            row[4 * x + 3] = static_cast<uint8_t>(p >> 24);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, SDL_Surface* argb, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w <= 0 || argb->h <= 0)
        return fail("no ARGB8888 image to write");
    // Only a regular file is ever replaced: renaming over a device node or a link would
    // swap out something that is not a picture.
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail("it is not a regular file");
    // A fresh file made with O_EXCL: a link planted under the temporary name is never followed.
    std::string part = path + ".XXXXXX";
    // mkstemp replaces the X's in place, so `part` then holds the real name. It sits in the
    // target's directory, which keeps the later rename within one file system.
    const int fd = ::mkstemp(part.data());
    if (fd < 0) return fail(std::strerror(errno));
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        // Saved because close and remove may overwrite errno.
        const int err = errno;
        ::close(fd);
        std::remove(part.c_str());
        return fail(std::strerror(err));
    }
    // Owned here rather than in WriteRows, where a longjmp would skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(argb->w) * 4);
    PngError err{};
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    bool ok = WriteRows(f, argb, row.data(), &err);
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Buffered data may fail to reach a full disk only at flush or close, so both results count.
    // Testing `ok` second means the file is closed regardless while the first failure keeps its
    // message.
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        std::snprintf(err.message, sizeof err.message, "%s", std::strerror(errno));
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        std::snprintf(err.message, sizeof err.message, "%s", std::strerror(errno));
    }
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) {
        ok = false;
        std::snprintf(err.message, sizeof err.message, "%s", std::strerror(errno));
    }
    if (!ok) {
        std::remove(part.c_str());
        return fail(err.message);
    }
    return true;
}

SoftwareCanvas::SoftwareCanvas(FontBook& fonts, const engine::PictureRegistry* pictures, int width, int height)
    : _width(width), _height(height) {
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!_surface) {
        _error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                 " image: " + SDL_GetError();
        return;
    }
    // This renderer draws straight into the surface's pixels, so the surface must outlive it.
    _software.reset(SDL_CreateSoftwareRenderer(_surface.get()));
    if (!_software) {
        _error = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    _renderer = std::make_unique<SdlRenderer>(_software.get(), fonts, pictures);
}

// The surface is released after this body, as a member, once nothing draws into it.
SoftwareCanvas::~SoftwareCanvas() {
    _renderer.reset();  // its textures belong to the software renderer
    _software.reset();
}

// SDL may queue draw calls; until they are flushed, Pixel and SavePng could read an incomplete
// image.
void SoftwareCanvas::Flush() {
    if (_software) SDL_RenderFlush(_software.get());
}

// Returns the packed ARGB value. Outside the image the result is 0, which a fully transparent
// black pixel also gives.
uint32_t SoftwareCanvas::Pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool SoftwareCanvas::SavePng(const std::string& path, std::string* error) const {
    if (!_surface) {
        if (error) *error = "cannot write " + path + ": " + _error;
        return false;
    }
    return WritePng(path, _surface.get(), error);
}

bool SaveScreenshot(engine::Engine& e, const std::string& pngPath, std::string* error) {
    SoftwareCanvas canvas(FontsOf(e), ScenePictures(e));
    if (!canvas.ok()) {
        if (error) *error = "cannot write " + pngPath + ": " + canvas.error();
        return false;
    }
    DrawScene(e, canvas.renderer());
    canvas.Flush();
    return canvas.SavePng(pngPath, error);
}

}  // namespace desktop
