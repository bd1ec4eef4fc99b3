#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>

namespace engine {

class Button;
class KeyShortcuts;
class Image;
class Scene;
class SceneObject;
class Text;

// Builds the SDK's own screens in code (they come with the SDK, not with the game's scene files).
// Positions and sizes are canvas units of the 1080 x 1920 reference, from the parent's centre.
class SdkUi {
 public:
  // The stand-ins' panels share one look: dark title and body text on a light panel over a dimmed game.
  static constexpr Color kTitle{0.13f, 0.16f, 0.25f, 1.0f};
  static constexpr Color kBody{0.28f, 0.31f, 0.40f, 1.0f};
  static constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
  // Drawn above every canvas of the game.
  static constexpr int kSortingOrder = 32000;

  // A screen-space canvas object at the root of the scene, with a full-screen backdrop of `backdrop`
  // that takes every touch, so nothing under the SDK's screen can be pressed.
  static SceneObject& Overlay(Scene& scene, std::string name, Color backdrop);
  // An element centred on its parent at `position`, `size` large.
  static SceneObject& Element(SceneObject& parent, std::string name, Vector2 position, Vector2 size);
  static Image& AddImage(SceneObject& element, std::string sprite, Color color = Color::White());
  static Text& AddText(SceneObject& element, std::string_view text, float fontSize,
                       Color color = Color::White());
  // A sprite button with a centred label child ("Label").
  // Enter / the pad's A press the first usable of `confirm`; Escape / the pad's B the first of `back`.
  static KeyShortcuts& AddShortcuts(SceneObject& root, std::vector<Button*> confirm,
                                    std::vector<Button*> back);
  static Button& AddButton(SceneObject& element, std::string sprite, std::string_view label, float fontSize);
};

}  // namespace engine
