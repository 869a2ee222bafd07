#pragma once
// What automation sees of the running scene: the visible objects with their rects,
// texts, bound operations and quest detectors.
#include "engine/core/Engine.h"

#include <optional>
#include <string>
#include <vector>

namespace hosts {

struct SeenObject {
    engine::GameObject* object = nullptr;  // null for an immediate-mode button
    std::string path;
    engine::Rect rect;  // canvas pixels
    bool interactable = false;
    std::vector<std::string> ops;
    std::string text;
    bool hasText = false;
    std::string detector;
};

// Every visible object, back to front (the last is drawn on top).
std::vector<SeenObject> ScanVisible(engine::Engine& engine);
// The canvas rect of `word` inside a text widget on `object`.
std::optional<engine::Rect> WordRect(engine::GameObject& object, const std::string& word);

}  // namespace hosts
