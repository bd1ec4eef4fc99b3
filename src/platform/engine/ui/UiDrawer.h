#pragma once

namespace engine {

class Canvas;
class DrawContext;
struct Rect;

// Draws one canvas' tree with the renderer: depth first in hierarchy order (later siblings on top),
// canvas-group alpha multiplied down, masks clipping their children, inactive objects and nested
// canvases that sort on their own left out. Layout groups are rebuilt once a frame before the first
// canvas draws.
class UiDrawer {
 public:
  static void Draw(Canvas& canvas, DrawContext& context);
  // The largest rectangle of the target (pixels, y down) that an image of the tree fills with opaque
  // pixels as Draw would draw it (see Drawable::OpaqueCover).
  static bool OpaqueCover(Canvas& canvas, DrawContext& context, Rect& target);
};

}  // namespace engine
