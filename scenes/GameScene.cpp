/*
 * Builds a dimmed loading overlay on the parent's engine: it registers the splash pictures before
 * naming one of them, then stacks a dark sheet, the icon carrying LoadIcon and a dotted label.
 */
#include "scenes/GameScene.h"

#include "bootstrap/LoadIcon.h"
#include "scenes/Look.h"
#include "scenes/SplashView.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace scenes {

engine::GameObject& AddLoadingWindow(engine::GameObject& parent) {
    auto& e = parent.GetEngine();
    RegisterSplashPictures(e);
    auto& root = e.CreateObject("LoadingWindow", &parent);
    engine::EnsureRectTransform(root).SetRect(0, 0, 1080, 1920);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.06f, 0.03f, 0.16f, 0.86f};
    // 200 wide at x 440 puts the icon's centre on 540, the middle of the 1080 width.
    auto& icon = AddPicture(root, "LoadIcon", "splash/spinner", {440, 860, 200, 200});
    icon.gameObject().AddComponent<game::LoadIcon>();
    engine::AddLabel(root, "Label", "<b>. . .</b>", 60, palette::Gold, engine::Rect{240, 1080, 600, 90});
    return root;
}

}  // namespace scenes
