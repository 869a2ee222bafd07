#include "hosts/headless/Scan.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

#include <algorithm>

namespace hosts {
namespace {

void Visit(engine::GameObject& obj, std::vector<SeenObject>& out) {
    if (!obj.activeInHierarchy()) return;
    if (engine::IsVisible(obj)) {
        SeenObject s;
        s.object = &obj;
        s.path = obj.Path();
        auto r = engine::VisibleRect(obj);
        s.rect = r ? *r : engine::ScreenRect(obj).value_or(engine::Rect{});
        s.interactable = engine::IsInteractable(obj);
        s.ops = engine::OperationsOf(obj);
        for (auto& c : obj.components()) {
            if (!c->enabled()) continue;
            auto* view = engine::AutomationViewOf(*c);
            if (!view) continue;
            if (!s.hasText)
                if (auto* t = view->VisibleText()) {
                    s.text = *t;
                    s.hasText = true;
                }
            if (s.detector.empty()) s.detector = view->DetectorType();
        }
        out.push_back(std::move(s));
    }
    const auto kids = obj.children();
    for (auto& ch : kids) Visit(*ch, out);
}

}  // namespace

std::vector<SeenObject> ScanVisible(engine::Engine& engine) {
    std::vector<SeenObject> out;
    std::vector<engine::GameObject*> world, canvases;
    for (auto* root : engine.Roots()) {
        if (!root->activeInHierarchy()) continue;
        (root->GetComponent<engine::Canvas>() ? canvases : world).push_back(root);
    }
    // World below the UI, canvases in drawing order, immediate-mode buttons on top.
    for (auto* w : world) Visit(*w, out);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) {
        return a->template GetComponent<engine::Canvas>()->sortingOrder <
               b->template GetComponent<engine::Canvas>()->sortingOrder;
    });
    for (auto* c : canvases) Visit(*c, out);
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
