#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include <engine/core/Vector2.h>

namespace engine {
class TextRenderer;
}  // namespace engine

namespace zamborra {

// Lays out, once, the texts a scene file shows as it opens (active, on a scaled screen canvas, faded out or
// not) at the pixel sizes they are drawn at, and the characters of numbers at the styles of its number texts,
// so the glyph atlas holds their glyphs before the scene's first drawn frame. Nothing is drawn; the work is
// spread over splash frames. Bounded to
// about one glyph page, so the warm-up never makes the atlas empty a page.
class TextWarmUp {
 public:
  // The characters of the game's grouped numbers.
  static constexpr const char* kNumberCharacters = "0123456789,";

  // Finds the texts; nothing is laid out yet.
  TextWarmUp(engine::TextRenderer& text, const nlohmann::json& scene, engine::Vector2 screen);
  ~TextWarmUp();
  TextWarmUp(const TextWarmUp&) = delete;
  TextWarmUp& operator=(const TextWarmUp&) = delete;

  // Lays texts out for about ms (at least one); true once all are done.
  bool Step(double ms);
  // The glyphs it has added to the atlas.
  int Added() const;

 private:
  class Walk;
  std::unique_ptr<Walk> walk_;
};

}  // namespace zamborra
