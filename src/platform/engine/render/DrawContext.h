#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/render/ConvexPolygon.h>
#include <engine/render/Rect.h>

struct SDL_FRect;
struct SDL_Renderer;

namespace engine {

class Camera;
class Drawable;
class SpriteAtlas;
class SpriteBatch;
class TextRenderer;
struct Sprite;

// A rectangle as the target got it, for measuring what a frame fills (see DrawContext::Record).
struct DrawnQuad {
  float x = 0, y = 0, width = 0, height = 0;  // target pixels, y down
  bool blended = true;
  // With corners: what was filled is this polygon (target pixels) inside the rectangle, its bounds.
  ConvexPolygon outline;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// How a sprite goes into its rectangle.
struct SpriteStyle {
  Color color{};
  float rotation = 0.0f;      // degrees, counter-clockwise, about the pivot
  Vector2 pivot{0.5f, 0.5f};  // point of the rectangle (0..1 from the lower left) that stays put
  bool flipX = false;
  bool flipY = false;
  bool sliced = false;       // 9-slice with the sprite's borders, corners keep their size
  float sliceScale = -1.0f;  // screen pixels per reference pixel of the borders; < 0: the view's scale
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  int fillOrigin = 0;       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom,
                            // 1 right, 2 top, 3 left
  bool fillClockwise = true;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float fontSize = 32.0f;  // screen pixels
  Color color{};
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = false;          // break lines at the rectangle's width
  bool shrinkToFit = false;   // smaller font until the text fits the rectangle
  float outlineWidth = 0.0f;  // screen pixels; 0: none
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool shadow = false;
  Vector2 shadowOffset{2.0f, -2.0f};  // screen pixels (y up)
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};

// The drawing surface handed to every Drawable: a window or an offscreen picture. Coordinates are
// screen pixels of the game view, origin at the lower left, y up; the context puts them into the
// letterbox of the window. Colours multiply the sprite's (white sprites take the colour itself).
class DrawContext {
 public:
  DrawContext(SDL_Renderer* renderer, SpriteAtlas& atlas, TextRenderer& text);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  // Set by the display for every frame: the view's place in the target, and the world camera.
  void BeginFrame(const Rect& viewport, const Camera* camera);
  float ViewWidth() const { return viewport_.width; }
  float ViewHeight() const { return viewport_.height; }
  // Art pixels per reference pixel (1080 x 1920 art into this view).
  float PixelScale() const { return viewport_.height / 1920.0f; }

  // The camera of the world pass (null when the scene has none); world-space drawables use it.
  const Camera* WorldCamera() const { return camera_; }
  Vector2 WorldToScreen(Vector3 world) const;
  float WorldUnitsToPixels() const;

  void DrawSprite(std::string_view sprite, const Rect& rect, const SpriteStyle& style = {});
  // A sprite at a world position with a world size, rotation about its pivot (the sprite's own
  // pivot unless given) and the camera's shake.
  void DrawWorldSprite(std::string_view sprite, Vector3 position, Vector2 size, float rotation, Color color,
                       bool flipX = false, bool flipY = false);
  void FillRect(const Rect& rect, Color color);
  // The whole pixels of the target (y down) that the sprite DrawWorldSprite would draw fills with
  // opaque samples, when it is an opaque picture of some size (see Drawable::OpaqueCover).
  bool WorldSpriteCover(std::string_view sprite, Vector3 position, Vector2 size, bool flipX, bool flipY,
                        Rect& target);
  // The same for a sprite DrawSprite would draw into `rect` unturned, whole (neither sliced nor filled).
  bool SpriteCover(std::string_view sprite, const Rect& rect, Rect& target);
  // Before a frame's drawables draw: the opaque rectangles they cover, so that what is drawn under
  // one of them, before it, is cut away (in a window; the software path draws everything).
  void CollectCovers(const std::vector<Drawable*>& drawList);
  // The index in that list of the drawable now drawing.
  void Drawing(std::size_t index) { drawing_ = index; }

  void DrawText(std::string_view text, const Rect& rect, const TextStyle& style);
  // Size in pixels of the text at that size (wrapped at maxWidth when > 0).
  Vector2 MeasureText(std::string_view text, float fontSize, float maxWidth = 0.0f);

  // Clips drawing to the rectangle (intersected with the enclosing clip) until the matching PopClip.
  void PushClip(const Rect& rect);
  void PopClip();

  SDL_Renderer* Renderer() const { return renderer_; }
  SpriteAtlas& Atlas() const { return atlas_; }
  // The queue every draw goes through (target pixels, y down). Whoever draws on the renderer past it
  // calls Flush first; the display flushes at the end of the frame.
  SpriteBatch& Batch() const { return *batch_; }
  void Flush();
  // Draws sent to the driver this frame (one per run of the same texture, blend mode and sampling).
  int DrawCalls() const;
  // Target pixels covered by this frame's draws inside the clip so far (overlaps counted each time).
  double PixelsFilled() const { return pixelsFilled_; }
  // While set, every draw also appends its rectangle here (benchmarks replay a frame's quads).
  void Record(std::vector<DrawnQuad>* into) { recording_ = into; }
  // Where the drawable's rectangle would land entirely outside the view (or the clip).
  bool Culled(const Rect& rect, float rotation) const;

 private:
  static constexpr float kMinCoverShare = 0.02f;  // of the view
  struct Cover {
    std::size_t index;
    Rect target;
  };
  void ApplyClip();
  // False when covers drawn later hide all of the quad `d` (target pixels); else how much of its top
  // and bottom they hide.
  bool Uncovered(const SDL_FRect& d, float& hiddenTop, float& hiddenBottom) const;
  Rect WorldSpriteRect(const Sprite* info, Vector3 position, Vector2 size, bool flipX, bool flipY,
                       Vector2& pivot) const;
  void DrawSliced(const Sprite& sprite, const Rect& rect, const SpriteStyle& style);
  void DrawRadial(const Sprite& sprite, const Rect& rect, const SpriteStyle& style);
  void Blit(const Sprite& sprite, float sx, float sy, float sw, float sh, const Rect& dst,
            const SpriteStyle& style, Vector2 pivotPx);
  // Screen pixels (y up, view space) to target pixels (y down, letterboxed).
  float ToTargetX(float x) const { return viewport_.x + x; }
  float ToTargetY(float y) const { return viewport_.y + viewport_.height - y; }
  // Adds a drawn rectangle to the frame's figures (see PixelsFilled and Record).
  void Count(float x, float y, float w, float h, bool blended);
  // The same for a polygon (target pixels).
  void Count(ConvexPolygon outline, bool blended);

  SDL_Renderer* renderer_;
  std::unique_ptr<SpriteBatch> batch_;
  SpriteAtlas& atlas_;
  TextRenderer& text_;
  Rect viewport_{};
  const Camera* camera_ = nullptr;
  std::vector<Rect> clips_;
  Rect clip_{};
  double pixelsFilled_ = 0;
  std::vector<DrawnQuad>* recording_ = nullptr;
  std::vector<Cover> covers_;
  std::size_t drawing_ = 0;
};

}  // namespace engine
