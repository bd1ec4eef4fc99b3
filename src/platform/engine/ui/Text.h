#pragma once

#include <string>

#include <engine/render/DrawContext.h>
#include <engine/ui/Graphic.h>

namespace engine {

// A line (or lines) of text in the element's rectangle. Sizes are canvas units. Texts do not take the
// pointer unless raycastTarget is set: a label over the play field must not swallow touches, and a
// button's own image takes its presses.
//
// Authored: {"type": "Text", "text": "TAP TO CONTINUE", "fontSize": 60, "color": "#FFFFFF",
//            "alignment": "MiddleCenter", "wrap": false, "bestFit": false,
//            "outline": true, "outlineColor": "#000000", "outlineWidth": 4,
//            "shadow": true, "shadowColor": "#00000080", "shadowOffset": [4, -4]}
class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }

  float fontSize = 40.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = false;
  bool bestFit = false;  // shrink until it fits the rectangle
  bool outline = false;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 4.0f;
  bool shadow = false;
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 shadowOffset{4.0f, -4.0f};

  void Deserialize(const Fields& f) override;

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  void SetFontSize(float size) { fontSize = size; }

  // The size the text wants in canvas units (one line unless wrapped at the rectangle's width).
  Vector2 PreferredSize() const;
  Vector2 NaturalSize() const override { return PreferredSize(); }

  // The renderer's style for drawing at `pixelsPerUnit` screen pixels per canvas unit.
  TextStyle Style(float pixelsPerUnit) const;

  static bool ParseAlignment(const std::string& name, TextAlign& out);

 private:
  std::string text_;
};

}  // namespace engine
