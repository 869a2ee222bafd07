/*
 * Builds a white scroll view holding the built-in policy text and returns the container and the
 * text for the caller's window component to use. The text is measured once here, and
 * TextComponentResize receives both the text and the content rectangle for later changes. The
 * returned pointers refer to objects that belong to the engine.
 */
#include "scenes/PolicyScroll.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "privacy/PolicyBody.h"
#include "privacy/PolicyLayout.h"

namespace scenes {

PolicyScroll AddPolicyScroll(engine::GameObject& parent, const char* name, float height,
                             privacy::PrivacyLocalizator::Language language, engine::Color ink) {
    auto& e = parent.GetEngine();
    auto& container = e.CreateObject(name, &parent);
    engine::EnsureRectTransform(container).SetRect(40, 150, 880, height);
    container.AddComponent<engine::Image>().color = engine::Color::White();
    auto& scroll = container.AddComponent<engine::ScrollRect>();
    auto& content = e.CreateObject("Content", &container);
    auto& contentRect = engine::EnsureRectTransform(content);
    contentRect.anchorMin = {0, 0};
    contentRect.anchorMax = {1, 0};
    // Pinned to the container's top edge at full width, the content starts out exactly as tall as
    // the view.
    contentRect.sizeDelta = {0, height};
    scroll.content = &contentRect;
    auto& bodyObj = e.CreateObject("PolicyText", &content);
    auto& bodyRect = engine::EnsureRectTransform(bodyObj);
    bodyRect.anchorMin = {0, 0.5f};
    bodyRect.anchorMax = {1, 0.5f};
    // 40 less than the content's width: 840 in an 880 wide container.
    bodyRect.sizeDelta = {-40, 0};
    auto& body = bodyObj.AddComponent<engine::Text>();
    body.text = privacy::BuiltInPolicy(language);
    body.fontSize = 34;
    body.color = ink;
    // The built-in body is English (Russian for Russian), whatever the window's language.
    body.language = language == privacy::PrivacyLocalizator::Language::Russian ? "ru" : "en";
    body.raycastTarget = false;
    // Measured last, because the height depends on the width, text, font size and language set
    // above.
    bodyRect.sizeDelta.y = body.PreferredHeight();
    auto& resize = content.AddComponent<privacy::TextComponentResize>();
    resize.TextComponent = &body;
    resize.Content = &contentRect;
    return {&container, &body};
}

}  // namespace scenes
