#pragma once

#include <string>

#include <engine/core/Vector2.h>

namespace engine {
class Engine;
}

namespace zamborra {

// Hands a replay's finger to the engine's pointer. Replays speak canvas units of the 1080 x 1920
// reference with the origin at the top left; the pointer's canvas has its origin at the bottom left.
class ReplayPointer {
 public:
  explicit ReplayPointer(engine::Engine& engine) : engine_(engine) {}

  void Down(float x, float y);
  void Move(float x, float y);
  void Up();
  // The finger leaves the window where it was last.
  void Leave();
  // Press and release at a point in screen pixels (the pointer spreads them over two frames).
  void TapScreen(engine::Vector2 screen);

 private:
  engine::Vector2 ToPointerCanvas(float x, float y) const;
  engine::Engine& engine_;
  engine::Vector2 last_{};  // the finger's last injected place, where it lifts
};

}  // namespace zamborra
