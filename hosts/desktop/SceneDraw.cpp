/*
 * Thin forwarding to the engine; the font setup hands the UI system the same shared FontBook that
 * FontsOf returns, so both use one instance.
 */
#include "hosts/desktop/SceneDraw.h"

#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"
#include "hosts/desktop/FontBook.h"

namespace desktop {

void DrawScene(engine::Engine& e, engine::IRenderer& renderer) { engine::RenderScene(e, renderer); }

const engine::PictureRegistry* ScenePictures(engine::Engine& e) { return &e.Get<engine::UiSystem>().pictures(); }

void InstallFonts(engine::Engine& e) { e.Get<engine::UiSystem>().SetMeasurer(e.Get<FontSystem>().fonts); }

}  // namespace desktop
