#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <engine/core/System.h>
#include <engine/render/ArtCache.h>
#include <engine/render/DriverWarmUp.h>
#include <engine/render/FramePacer.h>
#include <engine/render/Rect.h>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Drawable;
class DrawContext;
class Engine;
class Scene;

// The window (or, headless, an offscreen picture drawn by SDL's software renderer) and the frame's
// drawing: polls the window and the pointer, draws the scene's draw list, presents and paces.
//
// The view keeps the game's portrait aspect inside the window and letterboxes the rest: the window's
// own aspect is used between kMinAspect (very tall phones) and kMaxAspect (3:4 tablets) until the main
// camera's aspect is set, after which the view keeps the camera's aspect.
class Display final : public System {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    // A window opens at the largest 9:16 size that fits the screen, or as it was left when `windowState`
    // names the file that keeps it (written when the display closes). False: width x height as given.
    bool fitScreen = false;
    std::filesystem::path windowState;
    bool headless = false;  // offscreen picture, no video device needed
    bool vsync = true;
    std::string title;
    // assets/art/sprites.json; empty: no sprites (everything draws the placeholder).
    std::filesystem::path spriteList;
    std::filesystem::path artCache;  // folder for rasterised sprites between runs; empty: none
    std::uintmax_t artCacheBudget = ArtCache::kDefaultBudget;
    std::filesystem::path icon;   // SVG drawn as the window's icon; empty: the system's default
    bool preloadSprites = false;  // rasterise every sprite at start-up
    // False: frames are drawn only when captured (headless runs that only need a picture now and then).
    bool drawEveryFrame = true;
    // False: present as fast as possible (benchmarks); the window then neither waits for vsync nor sleeps.
    bool pace = true;
  };

  static constexpr float kMinAspect = 0.4f;
  static constexpr float kMaxAspect = 0.75f;

  // Throws std::runtime_error with SDL's reason when the window or the offscreen target cannot be
  // made (no display: the message says to use --headless), or when the sprite list is broken.
  Display(Engine& engine, Options options);
  ~Display() override;
  Display(const Display&) = delete;
  static constexpr int kIconPixels = 64;
  Display& operator=(const Display&) = delete;

  // Polls before the pointer applies the events it was given (its order is 100), so a click reaches
  // the game in the frame it arrives.
  int Order() const override { return 50; }
  void Poll(Engine&) override;
  void Draw(Engine&) override;
  void Present(Engine&) override;

  // Writes the last drawn frame (the view, without the letterbox) as a PNG. False, logged, on failure.
  bool Capture(const std::filesystem::path& file);
  // Blocks until the next frame should start; the caller starts it (and reads input) right after. With
  // vsync that is shortly before the refresh, by the frame's recent cost, so the present barely waits;
  // without it, the ticks of the target frame rate. Returns at once headless or unpaced.
  void Pace(Engine& engine);
  const FramePacer& Pacer() const { return pacer_; }

  bool Headless() const { return options_.headless; }
  bool VsyncActive() const { return vsyncActive_; }
  Rect Viewport() const { return viewport_; }  // the view inside the target, in target pixels
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  DrawContext& Context() { return *context_; }
  const char* RendererName() const { return rendererName_.c_str(); }
  bool FrameDrawn() const { return frameDrawn_; }

  // Handles one window event (public so tests can send synthetic ones).
  void HandleEvent(const SDL_Event& event);

  // A message the player must see before the program stops (a box over the window); nothing headless.
  void ShowError(const std::string& title, const std::string& text);

 private:
  void StartControllers();
  void SetWindowIcon(const std::filesystem::path& svg);
  void UpdateViewport();
  void DrawFrame();
  void AttachSkeletonRenderers(Scene& scene);
  void ToggleFullScreen();
  void SetFullScreen(bool on);
  bool OpenWindow();  // true: it opens full screen, as it was left
  void FitFrame();
  void SaveWindowState();

  Engine& engine_;
  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the offscreen target
  std::unique_ptr<DrawContext> context_;
  std::vector<Drawable*> drawList_;
  std::string rendererName_;
  Rect viewport_{};
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  float windowToPixels_ = 1.0f;
  static constexpr std::int64_t kNoFinger = -1;
  std::int64_t activeFinger_ = kNoFinger;  // the touch that is the pointer
  bool vsyncActive_ = false;
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  bool fullScreen_ = false;
  bool frameFitted_ = false;  // the window was checked against its real frame
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;  // out of full screen
  bool paused_ = false;
  static constexpr double kPreloadBudgetMs = 3.0;
  bool preloaded_ = false;
  bool presentedOnce_ = false;
  DriverWarmUp warmUp_;  // after the first present, while the splash shows
  bool iconSet_ = false;
  bool frameDrawn_ = false;  // the target holds this frame's picture
  std::int64_t drawnFrame_ = -1;
  const Scene* skeletonScanScene_ = nullptr;
  std::size_t skeletonScanObjects_ = 0;
  FramePacer pacer_;
  int refreshRate_ = 0;  // the screen's, when it says
  using GlFinish = void (*)();
  GlFinish glFinish_ = nullptr;  // waits for the GL driver to draw the frame, so its cost is known
};

}  // namespace engine
