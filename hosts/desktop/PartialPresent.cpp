/*
 * Decides in one factory call whether a renderer can copy single rectangles to the window, then
 * does the copying through function pointers looked up at run time. The checks go from SDL's
 * renderer and video driver names, through the GL entry points and the GL renderer string, to the
 * GLX extension list. Failing one yields null, so an object that exists has passed them.
 */
#include "hosts/desktop/PartialPresent.h"

#include "engine/core/Log.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstring>
#include <string>

namespace desktop {
namespace {

bool SoftwareGl(const char* name) {
    if (!name) return false;
    const std::string r(name);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos;
}

// Matches whole space-separated words, since strstr alone would accept a longer name: "GLX_foo" in
// "GLX_foo_bar GLX_foo" is rejected at offset 0, where '_' follows, and accepted at offset 12.
bool HasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<PartialPresent> PartialPresent::For(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0 || !video ||
        std::strcmp(video, "x11") != 0)
        return nullptr;
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    using GetStringFn = const GLubyte* (*)(GLenum);
    using QueryExtensionsFn = const char* (*)(Display*, int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    auto display = reinterpret_cast<DisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<DrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<QueryExtensionsFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopyFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !display || !drawable || !extensions || !copy) return nullptr;
    // On a GPU a full swap is cheap and keeps to vsync: only software GL gains.
    if (!SoftwareGl(reinterpret_cast<const char*>(getString(GL_RENDERER)))) return nullptr;
    auto* dpy = static_cast<Display*>(display());
    // A non-null entry point does not prove support, as GLX may return stubs for functions the
    // driver lacks; the extension list decides.
    if (!dpy || !drawable() || !HasWord(extensions(dpy, DefaultScreen(dpy)), "GLX_MESA_copy_sub_buffer")) return nullptr;
    engine::Log::Info("window: software GL; frames present only the region that changed");
    return std::unique_ptr<PartialPresent>(new PartialPresent(copy, display, drawable));
}

// With outputHeight 600, y 100 and h 50 the copy starts at row 450.
void PartialPresent::Present(const SDL_Rect& r, int outputHeight) {
    // GL counts rows from the bottom.
    _copy(_display(), _drawable(), r.x, outputHeight - (r.y + r.h), r.w, r.h);
}

}  // namespace desktop
