#pragma once
// RenderScene(engine, renderer): one frame back to front - clear, world sprites and trails through the main camera, canvases by sortingOrder, Gui buttons on top.
#include "engine/render/Renderer.h"

namespace engine {

class Engine;

// Draws the running scene:
//   1. Begin with the main camera's background colour (black without a camera);
//   2. world SpriteRenderers and world-space TrailRenderers through the main camera, object
//      by object in SceneDrawOrder (ascending sortingOrder, then hierarchy order);
//   3. each canvas of SceneDrawOrder, its tree depth-first: every enabled
//      Graphic (tinted by CanvasGroup alpha and, for a Selectable's target graphic, its
//      pressed or disabled tint), canvas-space trails, and children clipped to any
//      ScrollRect viewport or RectMask2D;
//   4. the buttons of the last Gui pass.
// Text is laid out with the UiSystem measurer so what is drawn matches the word hit regions.
void RenderScene(Engine& engine, IRenderer& renderer);

}  // namespace engine
