#pragma once

#include <filesystem>
#include <functional>

#include <engine/core/Extension.h>

namespace engine {

class Engine;

// The game view as the game sees it: its size in pixels (inside the letterbox of the window), the
// scale at which art is rasterised, and the full-screen switch. The display keeps it current;
// without a display it stays at the default portrait view, which tests may change.
class Screen final : public Extension {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  explicit Screen(Engine&) {}
  static Screen& Of(Engine& engine);

  int width = 540;
  int height = 960;

  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  // Art pixels per reference pixel (1080 x 1920 art drawn into this view).
  float PixelScale() const { return static_cast<float>(height) / kReferenceHeight; }

  bool FullScreen() const { return fullScreen_; }
  // Asks the display to switch; it reports back through SetFullScreenState.
  void SetFullScreen(bool on) {
    fullScreenRequest_ = on;
    requested_ = true;
  }
  bool TakeFullScreenRequest(bool& on) {
    if (!requested_) return false;
    requested_ = false;
    on = fullScreenRequest_;
    return true;
  }
  void SetFullScreenState(bool on) { fullScreen_ = on; }

  // Writes the current frame (the view) as a PNG: the share picture, screenshots. Works headless
  // through the offscreen display; false, logged, when there is no display or the file cannot be written.
  // Call it at the end of a frame (Component::AtEndOfFrame) to get that frame's picture.
  bool Capture(const std::filesystem::path& file) const;
  using CaptureFn = std::function<bool(const std::filesystem::path&)>;
  void SetCapture(CaptureFn fn) { capture_ = std::move(fn); }  // the display's

 private:
  CaptureFn capture_;
  bool fullScreen_ = false;
  bool fullScreenRequest_ = false;
  bool requested_ = false;
};

}  // namespace engine
