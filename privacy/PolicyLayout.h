#pragma once
// Laying the policy text out in a scroll view, and the remote policy text in any widget.
// The engine's UI y axis points down, so "below the top" is a positive anchored y.
#include "contracts/IRemote.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <memory>

namespace privacy {

// Sizes the scroll content to the text (plus a panel of checks below it, on the start screen).
class TextComponentResize : public engine::Component {
public:
    engine::Ref<engine::RectTransform> ChecksPanel;
    engine::Ref<engine::Text> TextComponent;
    engine::Ref<engine::RectTransform> Content;
    bool isStartscreen = false;

    void OnEnable() override;
    // Content height = text height h; content centre h/2 below its top anchor; text at its centre.
    void CallResize();
    // Content height = h + panel p; the text fills the top h, the panel the bottom p.
    void CallResizeStarts();
};

// After 0.2 s, sizes its own rect to a target (plus an optional bottom panel) and scrolls to the top.
class ContentResize : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> Scroll;
    engine::Ref<engine::RectTransform> Target;
    engine::Ref<engine::RectTransform> DownPanel;

    void OnEnable() override;
    void Set();
};

// Puts the remote policy text, unescaped, into a widget unless the remote says "base".
class SetPolicyText : public engine::Component {
public:
    engine::Ref<engine::Text> PolicyComponent;

    void Construct(std::shared_ptr<contracts::IRemote> remote) { _remote = std::move(remote); }
    void OnEnable() override { SetText(_remote.get()); }
    void SetText(contracts::IRemote* remote);

private:
    std::shared_ptr<contracts::IRemote> _remote;
};

}  // namespace privacy
