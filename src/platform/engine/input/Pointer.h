#pragma once

#include <cstdint>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>
#include <engine/core/Vector2.h>

namespace engine {

class Engine;

// The primary pointer: the left mouse button or the first finger.
//
// Screen pixels are the game view's pixels (inside any letterbox), origin at the lower left, y up, as
// the camera's screen conversions expect. Canvas units are the UI's reference units: screen pixels
// divided by the canvas scale (by default view width / 1080, so a portrait view is 1080 units wide).
//
// Events (from the window, a replay or a test) are queued and applied at the start of the next frame,
// so Down/Up hold for exactly one frame. A press and a release that arrive in the same frame are
// spread over two frames: a quick tap is never lost.
class Pointer final : public Extension, public System {
 public:
  static constexpr float kReferenceWidth = 1080.0f;

  explicit Pointer(Engine& engine);
  ~Pointer() override;
  static Pointer& Of(Engine& engine);

  bool Down() const { return down_; }  // pressed this frame
  bool Held() const { return held_; }  // pressed now (includes the frame of the press)
  bool Up() const { return up_; }      // released this frame
  bool Left() const { return left_; }  // released this frame by leaving the view (no click)
  Vector2 ScreenPosition() const { return position_; }
  Vector2 CanvasPosition() const { return ScreenToCanvas(position_); }

  // The view the pointer lives in (set by the display when the window changes).
  void SetScreenSize(float width, float height);
  float ScreenWidth() const { return screenWidth_; }
  float ScreenHeight() const { return screenHeight_; }
  // Screen pixels per canvas unit; 0 returns to the default (view width / 1080).
  void SetCanvasScale(float pixelsPerUnit) { canvasScale_ = pixelsPerUnit; }
  float CanvasScale() const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvas) const;

  // Injection at canvas coordinates (replays, tests) ...
  void InjectDown(Vector2 canvas) { PushScreen(Kind::Down, CanvasToScreen(canvas)); }
  void InjectMove(Vector2 canvas) { PushScreen(Kind::Move, CanvasToScreen(canvas)); }
  void InjectUp(Vector2 canvas) { PushScreen(Kind::Up, CanvasToScreen(canvas)); }
  // ... and at screen pixels (the window).
  void ScreenDown(Vector2 screen) { PushScreen(Kind::Down, screen); }
  void ScreenMove(Vector2 screen) { PushScreen(Kind::Move, screen); }
  void ScreenUp(Vector2 screen) { PushScreen(Kind::Up, screen); }
  // Lets go without a release edge at a position (focus lost while held): Up fires next frame.
  void Cancel() { PushScreen(Kind::Up, position_); }
  // The pointer left the view (the window, or the glass) while held: the press ends where it was last
  // seen, as a release that clicks nothing. Up and Left fire next frame; nothing while not held.
  void Leave() { PushScreen(Kind::Leave, position_); }

  // Applies the queued events; runs in the poll phase after the display has read the window.
  int Order() const override { return 100; }
  void Poll(Engine&) override;

 private:
  enum class Kind : std::uint8_t { Down, Move, Up, Leave };
  struct Event {
    Kind kind;
    Vector2 screen;
  };
  void PushScreen(Kind kind, Vector2 screen);

  Engine& engine_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  Vector2 position_{};
  float screenWidth_ = 540.0f;
  float screenHeight_ = 960.0f;
  float canvasScale_ = 0.0f;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  bool left_ = false;
};

}  // namespace engine
