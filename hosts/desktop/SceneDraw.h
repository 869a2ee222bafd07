#pragma once
// Where the hosts meet the engine's scene walk, picture registry and text layout.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace desktop {

// Issues the current scene's draw calls (Begin ... End) into `renderer`.
void DrawScene(engine::Engine& e, engine::IRenderer& renderer);

// The pictures the game registered with the engine.
const engine::PictureRegistry* ScenePictures(engine::Engine& e);

// Makes the engine's font book the measurer the UI lays text out with, so text is
// wrapped and aligned by the fonts it is drawn with.
void InstallFonts(engine::Engine& e);

}  // namespace desktop
