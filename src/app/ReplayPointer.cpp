/*
 * Feeds replayed pointer input to the engine's Pointer; Down and Move remember their converted
 * position, and Up releases at the last one.
 */
#include "app/ReplayPointer.h"

#include <engine/input/Pointer.h>

namespace zamborra {

// Flips y, as replays count from the top: on a canvas 1920 units high, 1500 becomes 420.
engine::Vector2 ReplayPointer::ToPointerCanvas(float x, float y) const {
  const auto& pointer = engine::Pointer::Of(engine_);
  const float canvasHeight = pointer.ScreenHeight() / pointer.CanvasScale();
  return {x, canvasHeight - y};
}

void ReplayPointer::Down(float x, float y) {
  last_ = ToPointerCanvas(x, y);
  engine::Pointer::Of(engine_).InjectDown(last_);
}

void ReplayPointer::Move(float x, float y) {
  last_ = ToPointerCanvas(x, y);
  engine::Pointer::Of(engine_).InjectMove(last_);
}

void ReplayPointer::Up() {
  engine::Pointer::Of(engine_).InjectUp(last_);
}

void ReplayPointer::Leave() {
  engine::Pointer::Of(engine_).Leave();
}

// Takes screen coordinates, so nothing is converted and last_ stays unchanged.
void ReplayPointer::TapScreen(engine::Vector2 screen) {
  auto& pointer = engine::Pointer::Of(engine_);
  pointer.ScreenDown(screen);
  pointer.ScreenUp(screen);
}

}  // namespace zamborra
