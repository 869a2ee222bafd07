#pragma once
// The game's common look, shared by every screen: painted backgrounds, rounded buttons
// with a soft drop shadow, round icon buttons carrying an emoji, modal windows on a dimmed
// backdrop, and the scene services every screen carries (ad bridge, music, sound player).
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace scenes {

namespace palette {
inline constexpr engine::Color Play = engine::Color::Rgb(0x34c36b);
inline constexpr engine::Color Blue = engine::Color::Rgb(0x3b82f6);
inline constexpr engine::Color Orange = engine::Color::Rgb(0xf59e0b);
inline constexpr engine::Color Violet = engine::Color::Rgb(0x8b5cf6);
inline constexpr engine::Color Red = engine::Color::Rgb(0xef4444);
inline constexpr engine::Color Grey = engine::Color::Rgb(0x94a3b8);
inline constexpr engine::Color Panel = engine::Color::Rgb(0xfff7e8);
inline constexpr engine::Color Ink = engine::Color::Rgb(0x3b2a55);
inline constexpr engine::Color Gold = engine::Color::Rgb(0xffd54a);
}  // namespace palette

// Registers the painted pictures of the screens (once per engine).
void RegisterScreenPictures(engine::Engine& engine);

// A new root "Canvas" with a painted background filling it.
engine::GameObject& AddCanvas(engine::Engine& engine, const std::string& background);

// A picture at `r` (top-left pixels in the parent) that lets presses through.
engine::Image& AddPicture(engine::GameObject& parent, const std::string& name, const std::string& picture,
                          engine::Rect r);

// A rounded, shadowed button with a bold centred label; a click calls `fn` as `operation`.
engine::Button& AddButton(engine::GameObject& parent, const std::string& name, engine::Rect r, engine::Color face,
                          const std::string& label, float labelSize, const std::string& operation,
                          std::function<void()> fn);

// A round button with an emoji on it (its picture object is the child "Icon").
engine::Button& AddIconButton(engine::GameObject& parent, const std::string& name, engine::Rect r, engine::Color face,
                              const std::string& emoji, const std::string& operation, std::function<void()> fn);

// A hidden modal window: a dimmed backdrop that swallows presses, with a rounded panel at
// `panel`. Returns the window root; the panel is its child "Panel".
engine::GameObject& AddWindow(engine::GameObject& parent, const std::string& name, engine::Rect panel);

// A wrapped text in the panel's ink colour.
engine::Text& AddText(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                      engine::Rect r, engine::TextAlign align = engine::TextAlign::MiddleCenter);

// The ad bridge, the music and the scene's sound player. Copies of the first two that a
// later scene brings remove themselves.
void AddSceneServices(engine::Engine& engine);

}  // namespace scenes
