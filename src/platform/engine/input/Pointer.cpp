#include <engine/core/Engine.h>
#include <engine/input/Pointer.h>

namespace engine {

Pointer::Pointer(Engine& engine) : engine_(engine) {
  queue_.reserve(64);
  applying_.reserve(64);
  engine_.AddSystem(this);
}

Pointer::~Pointer() {
  engine_.RemoveSystem(this);
}

Pointer& Pointer::Of(Engine& engine) {
  return engine.Installed<Pointer>();
}

void Pointer::SetScreenSize(float width, float height) {
  if (width > 0.0f) screenWidth_ = width;
  if (height > 0.0f) screenHeight_ = height;
}

float Pointer::CanvasScale() const {
  return canvasScale_ > 0.0f ? canvasScale_ : screenWidth_ / kReferenceWidth;
}

Vector2 Pointer::ScreenToCanvas(Vector2 screen) const {
  return screen / CanvasScale();
}

Vector2 Pointer::CanvasToScreen(Vector2 canvas) const {
  return canvas * CanvasScale();
}

void Pointer::PushScreen(Kind kind, Vector2 screen) {
  queue_.push_back({kind, screen});
}

void Pointer::Poll(Engine&) {
  down_ = false;
  up_ = false;
  left_ = false;
  applying_.swap(queue_);
  queue_.clear();
  std::size_t i = 0;
  for (; i < applying_.size(); ++i) {
    const Event& e = applying_[i];
    if (e.kind == Kind::Down) {
      if (held_ || up_) break;  // a second edge this frame waits for the next one
      position_ = e.screen;
      held_ = down_ = true;
    } else if (e.kind == Kind::Up || e.kind == Kind::Leave) {
      if (!held_) continue;  // a release without a press (focus came back mid-drag) is noise
      if (down_) break;      // pressed this very frame: release next frame
      position_ = e.screen;
      held_ = false;
      up_ = true;
      left_ = e.kind == Kind::Leave;
    } else {
      position_ = e.screen;
    }
  }
  // What did not fit into this frame goes first next frame.
  for (; i < applying_.size(); ++i) queue_.push_back(applying_[i]);
  applying_.clear();
}

}  // namespace engine
