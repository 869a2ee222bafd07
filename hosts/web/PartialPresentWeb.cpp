// The page's canvas presents whole frames: there is no back buffer to copy part of.
#include "hosts/desktop/PartialPresent.h"

namespace desktop {

std::unique_ptr<PartialPresent> PartialPresent::For(SDL_Renderer*) { return nullptr; }

void PartialPresent::Present(const SDL_Rect&, int) {}

}  // namespace desktop
