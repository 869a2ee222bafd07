/*
 * Flattens the running scene into one list of what a viewer could see, back to front. ScanVisible
 * takes the engine's draw order and hands each entry to Visit, which appends a SeenObject for an
 * object with a visible rect and, for canvases, walks down the tree. Immediate-mode buttons have
 * no scene object, so their entries are built by hand at the end. WordRect is a separate lookup on
 * one object.
 */
#include "hosts/headless/Scan.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace hosts {
namespace {

void Visit(engine::GameObject& obj, bool subtree, std::vector<SeenObject>& out) {
    // An inactive object ends its whole branch, while an active one without a rect is only left
    // out itself: its children are still visited.
    if (!obj.activeInHierarchy()) return;
    if (const engine::Visibility v = engine::VisibilityOf(obj); v.rect) {
        SeenObject s;
        s.object = &obj;
        s.path = obj.Path();
        s.rect = *v.rect;
        s.interactable = v.interactable;
        s.ops = engine::OperationsOf(obj);
        for (auto& c : obj.components()) {
            if (!c->enabled()) continue;
            auto* view = engine::AutomationViewOf(*c);
            if (!view) continue;
            // The first enabled component that offers text wins, even if that text is empty;
            // hasText keeps the two cases apart.
            if (!s.hasText)
                if (auto* t = view->VisibleText()) {
                    s.text = *t;
                    s.hasText = true;
                }
            if (s.detector.empty()) s.detector = view->DetectorType();
        }
        out.push_back(std::move(s));
    }
    if (!subtree) return;
    const auto kids = obj.children();
    for (auto& ch : kids) Visit(*ch, true, out);
}

}  // namespace

std::vector<SeenObject> ScanVisible(engine::Engine& engine) {
    std::vector<SeenObject> out;
    // In the order the renderer draws and the hit test reverses: the world, each canvas's
    // tree, immediate-mode buttons on top.
    const engine::SceneOrder order = engine::SceneDrawOrder(engine);
    for (auto& w : order.world) Visit(*w.object, false, out);
    for (auto* c : order.canvases) Visit(c->gameObject(), true, out);
    if (auto* gui = engine.TryGet<engine::Gui>())
        for (auto& b : gui->Buttons()) {
            SeenObject s;
            s.path = "gui/" + b.label;
            s.rect = b.rect;
            s.interactable = true;
            s.ops = {b.operation};
            s.text = b.label;
            s.hasText = true;
            out.push_back(std::move(s));
        }
    return out;
}

std::optional<engine::Rect> WordRect(engine::GameObject& object, const std::string& word) {
    for (auto* t : object.GetComponents<engine::Text>())
        if (auto r = t->WordRect(word)) return r;
    return std::nullopt;
}

}  // namespace hosts
