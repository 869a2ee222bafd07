#pragma once
// Widgets built the common way: AddLabel (a centred text that lets presses through) and
// AddLabelledButton (a rounded button with a centred label).
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

// A centred, click-through text under `parent`: at `rect` (top-left pixels in the parent)
// when given, else filling the parent.
Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
               std::optional<Rect> rect = std::nullopt);

// A button at `rect` whose face is a rounded rectangle of `face`, with a label child named
// "Label" filling it; a click calls `fn` under the operation name `operation`.
Button& AddLabelledButton(GameObject& parent, const std::string& name, Rect rect, Color face, float cornerRadius,
                          const std::string& label, float labelSize, Color labelColor, const std::string& operation,
                          std::function<void()> fn);

}  // namespace engine
