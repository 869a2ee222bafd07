/*
 * Fits scroll content to the measured height of a policy text, and replaces that text when a
 * remote one is supplied. The resizing works from the sizes found at the moment of the call, so a
 * later change of text needs another call.
 */
#include "privacy/PolicyLayout.h"

#include "engine/core/Log.h"
#include "privacy/Unescape.h"

namespace privacy {
namespace {
engine::RectTransform* RectOf(engine::Text& t) { return t.gameObject().GetComponent<engine::RectTransform>(); }
}  // namespace

void TextComponentResize::OnEnable() {
    if (isStartscreen)
        CallResizeStarts();
    else
        CallResize();
}

void TextComponentResize::CallResize() {
    if (!TextComponent || !Content) return;
    const float h = TextComponent->PreferredHeight();
    Content->sizeDelta.y = h;
    Content->anchoredPosition.y = 0.5f * h;
    if (auto* rt = RectOf(*TextComponent)) rt->anchoredPosition.y = 0;
}

void TextComponentResize::CallResizeStarts() {
    if (!TextComponent || !ChecksPanel || !Content) return;
    const float h = TextComponent->PreferredHeight();
    const float p = ChecksPanel->Size().y;
    // With h = 600 and p = 100 the content is 700 high and its centre sits at 350. The text moves
    // up by 50 to a centre of 300, covering 0 to 600.
    Content->sizeDelta.y = h + p;
    Content->anchoredPosition.y = 0.5f * (h + p);
    if (auto* rt = RectOf(*TextComponent)) rt->anchoredPosition.y = -0.5f * p;
}

void ContentResize::OnEnable() {
    Invoke([this] { Set(); }, 0.2);
}

void ContentResize::Set() {
    if (!Target) return;
    auto& own = engine::EnsureRectTransform(gameObject());
    const engine::Vec2 target = Target->Size();
    const float extra = DownPanel ? DownPanel->Size().y : 0;
    own.sizeDelta = {target.x, target.y + extra};
    engine::Log::Infof("{}", target.y);
    Target->anchoredPosition.y = 0.5f * target.y;
    // Done after the resize, so the top position refers to the new height.
    if (Scroll) Scroll->SetVerticalNormalizedPosition(1);
}

void SetPolicyText::SetText(contracts::IRemote* remote) {
    if (!remote || !PolicyComponent) return;
    const std::string text = remote->GetPrivacyText();
    if (text == "base") return;
    PolicyComponent->text = UnescapeText(text);
}

}  // namespace privacy
