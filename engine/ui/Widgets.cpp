/*
 * Builds ready-made UI objects under a parent. AddLabelledButton puts an Image and a Button on one
 * object, then calls AddLabel for a child that carries the caption.
 */
#include "engine/ui/Widgets.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
               std::optional<Rect> rect) {
    GameObject& obj = parent.GetEngine().CreateObject(name, &parent);
    // Without a rect no placement happens here; AddLabelledButton stretches its label afterwards.
    if (rect) EnsureRectTransform(obj).SetRect(rect->x, rect->y, rect->w, rect->h);
    auto& t = obj.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAlign::MiddleCenter;
    // Lets a press on the caption reach the button's face behind it.
    t.raycastTarget = false;
    return t;
}

Button& AddLabelledButton(GameObject& parent, const std::string& name, Rect rect, Color face, float cornerRadius,
                          const std::string& label, float labelSize, Color labelColor, const std::string& operation,
                          std::function<void()> fn) {
    GameObject& obj = parent.GetEngine().CreateObject(name, &parent);
    EnsureRectTransform(obj).SetRect(rect.x, rect.y, rect.w, rect.h);
    auto& image = obj.AddComponent<Image>();
    image.color = face;
    image.cornerRadius = cornerRadius;
    auto& button = obj.AddComponent<Button>();
    // The Image has to be added first, as the button refers to it.
    button.targetGraphic = &image;
    button.onClick.AddListener(operation, std::move(fn));
    auto& text = AddLabel(obj, "Label", label, labelSize, labelColor);
    EnsureRectTransform(text.gameObject()).Stretch();
    return button;
}

}  // namespace engine
