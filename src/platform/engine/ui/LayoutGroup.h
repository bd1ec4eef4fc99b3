#pragma once

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/render/DrawContext.h>

namespace engine {

class RectTransform;

// Lays out the active children of its element in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup): padding inside the edges, spacing between children, the block placed by
// childAlignment. controlChildWidth/Height sets each child's size to what it wants (a text's measured
// size, otherwise its current size); childForceExpand spreads the children over the free room.
// fitContent makes the group's own rectangle as large as its laid-out children.
// The draw pass rebuilds every group each frame (deepest first); LayoutRebuilder does it at once.
class LayoutGroup : public Component {
 public:
  float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
  float spacing = 0.0f;
  TextAlign childAlignment = TextAlign::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool fitContent = false;

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

  void Rebuild();
  // Depth of the object in the scene tree (for deepest-first rebuilds).
  int Depth() const;

  // What an element wants to be: a Text's measured size, a fitted group's content size, else its size.
  static Vector2 PreferredSize(const RectTransform& rt);

 protected:
  explicit LayoutGroup(int axis) : axis_(axis) {}
  // The laid-out children's extent (padding included) along both axes.
  Vector2 ContentSize() const;

 private:
  int axis_;  // 0: row, 1: column
};

}  // namespace engine
