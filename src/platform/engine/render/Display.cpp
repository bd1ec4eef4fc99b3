#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/MainLoop.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>
#include <engine/input/Pointer.h>
#include <engine/render/Camera.h>
#include <engine/render/Display.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/Screen.h>
#include <engine/render/SkeletonRenderer.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpritePicture.h>
#include <engine/render/SvgLibrary.h>
#include <engine/render/TextRenderer.h>
#include <engine/render/WindowPlacement.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/storage/SafeFile.h>

namespace engine {

namespace {

// Encodes a surface as PNG into memory: the file is then written whole or not at all, every write
// checked (SDL_image's own file writer reports success on a full disk).
bool EncodePng(SDL_Surface* surface, std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->hidden.unknown.data2 = nullptr;  // the position, as an offset into `bytes`
  rw->size = [](SDL_RWops* c) {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    const auto at = reinterpret_cast<std::intptr_t>(c->hidden.unknown.data2);
    const Sint64 to = (whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : size) + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(to));
    return to;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    auto& out = *static_cast<std::string*>(c->hidden.unknown.data1);
    const auto at = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(c->hidden.unknown.data2));
    const std::size_t n = size * count;
    if (out.size() < at + n) out.resize(at + n);
    out.replace(at, n, static_cast<const char*>(data), n);
    c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(at + n));
    return count;
  };
  rw->close = [](SDL_RWops* c) {
    SDL_FreeRW(c);
    return 0;
  };
  return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

// SDL falls back to a video driver that shows nothing when no display answers (none set, as over
// SSH): a window there would run unseen, holding the saved data, until killed. Those drivers are
// used only when SDL_VIDEODRIVER names them.
bool InvisibleDriverNotAskedFor() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current || (std::string_view(current) != "offscreen" && std::string_view(current) != "dummy"))
    return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // or SDL_VIDEODRIVER
  return !asked || SDL_strcasecmp(asked, current) != 0;
}
}  // namespace

Display::Display(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  if (options_.width <= 0 || options_.height <= 0)
    throw std::runtime_error("display: the view size must be positive (got " +
                             std::to_string(options_.width) + " x " + std::to_string(options_.height) + ")");
  if (options_.headless) {
    // SDL's software renderer on a plain surface: no video device, same drawing code.
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
      throw std::runtime_error(std::string("display: cannot make the offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      SDL_FreeSurface(surface_);
      throw std::runtime_error(std::string("display: cannot start the software renderer: ") + SDL_GetError());
    }
    targetWidth_ = options_.width;
    targetHeight_ = options_.height;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("no display available (") + SDL_GetError() +
                               "); run with --headless");
    if (InvisibleDriverNotAskedFor()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("no display; run with --headless");
    }
    videoStarted_ = true;
    const bool fullScreen = OpenWindow();
    if (!window_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    }
    if (options_.vsync && options_.pace)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error(std::string("cannot start a renderer: ") + SDL_GetError());
    }
    SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_);
    if (fullScreen) SetFullScreen(true);
    // After the GL driver, which then need not search it: the first frame's art may need it soon.
    SvgLibrary::LoadAhead();
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name ? info.name : "unknown";
  vsyncActive_ = window_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // The frame starts as late as its cost allows; with GL that cost is only known once the driver has
  // drawn it, which otherwise happens inside the present's wait.
  if (vsyncActive_ && options_.pace && rendererName_.starts_with("opengl"))
    glFinish_ = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  if (vsyncActive_) {
    SDL_DisplayMode mode{};
    const int screen = SDL_GetWindowDisplayIndex(window_);
    if (screen >= 0 && SDL_GetCurrentDisplayMode(screen, &mode) == 0) refreshRate_ = mode.refresh_rate;
  }

  auto& atlas = SpriteAtlas::Of(engine_);
  auto& text = TextRenderer::Of(engine_);
  if (!options_.spriteList.empty()) atlas.Load(options_.spriteList);
  atlas.SetDiskCache(options_.artCache, options_.artCacheBudget);
  atlas.Attach(renderer_);
  // A display that draws every frame has its art made before the scenes need it; they may wait for it.
  atlas.SetPreloading(options_.drawEveryFrame);
  text.Attach(renderer_);
  context_ = std::make_unique<DrawContext>(renderer_, atlas, text);
  drawList_.reserve(512);
  Pointer::Of(engine_);  // the pointer takes the window's events from the first frame
  UpdateViewport();
  if (options_.preloadSprites) atlas.Preload();
  Screen::Of(engine_).SetFullScreenState(fullScreen_);
  Screen::Of(engine_).SetCapture([this](const std::filesystem::path& file) { return Capture(file); });
  engine_.AddSystem(this);
  Log::Infof("display: {} x {} ({}, {}{})", targetWidth_, targetHeight_,
             options_.headless ? "offscreen" : "window", rendererName_, vsyncActive_ ? ", vsync" : "");
}

Display::~Display() {
  engine_.RemoveSystem(this);
  if (auto* screen = engine_.FindExtension<Screen>()) screen->SetCapture(nullptr);
  context_.reset();
  if (auto* atlas = engine_.FindExtension<SpriteAtlas>()) atlas->Attach(nullptr);
  if (auto* text = engine_.FindExtension<TextRenderer>()) text->Attach(nullptr);
  warmUp_.Begin(nullptr);  // its textures go before the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SaveWindowState();
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (controllersStarted_) {
    if (auto* pads = engine_.FindExtension<Gamepads>()) pads->CloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
std::optional<Key> KeyOf(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    default:
      return std::nullopt;
  }
}

std::optional<PadButton> PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    default:
      return std::nullopt;
  }
}
}  // namespace

namespace {
std::vector<WindowPlacement::Display> Displays() {
  std::vector<WindowPlacement::Display> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect bounds{}, usable{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    displays.push_back({{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}});
  }
  return displays;
}
}  // namespace

bool Display::OpenWindow() {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = options_.width, h = options_.height;
  std::optional<WindowPlacement::Saved> saved;
  if (options_.fitScreen) {
    if (!options_.windowState.empty()) saved = WindowPlacement::Read(options_.windowState);
    const auto box = WindowPlacement::Place(Displays(), saved, WindowPlacement::kAssumedFrame);
    x = box.x;
    y = box.y;
    w = box.width;
    h = box.height;
  }
  window_ =
      SDL_CreateWindow(options_.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  // Smaller than the art's smallest sizes reads badly; a size given smaller than that is still kept.
  SDL_SetWindowMinimumSize(window_, std::min(w, WindowPlacement::kMinWidth),
                           std::min(h, WindowPlacement::kMinHeight));
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  FitFrame();
  Log::Infof("display: window {} x {} at ({}, {}){}", windowedWidth_, windowedHeight_, windowedX_, windowedY_,
             saved ? (saved->fullScreen ? ", as it was left, full screen" : ", as it was left") : "");
  return saved && saved->fullScreen;
}

void Display::FitFrame() {
  // The room kept for the window manager's frame may be too little: once the frame is known, a window
  // it pushes off the usable area is made to fit.
  if (!window_ || !options_.fitScreen || frameFitted_ || fullScreen_) return;
  WindowPlacement::Frame frame;
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
  if (frame.top + frame.left + frame.bottom + frame.right == 0) return;  // not known yet
  frameFitted_ = true;
  WindowPlacement::Saved now;
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.width, &now.height);
  const auto box = WindowPlacement::Place(Displays(), now, frame);
  if (box.width != now.width || box.height != now.height) SDL_SetWindowSize(window_, box.width, box.height);
  if (box.x != now.x || box.y != now.y) SDL_SetWindowPosition(window_, box.x, box.y);
}

void Display::SaveWindowState() {
  if (!window_ || !options_.fitScreen || options_.windowState.empty()) return;
  WindowPlacement::Saved saved{windowedX_, windowedY_, windowedWidth_, windowedHeight_, fullScreen_};
  if (!fullScreen_) {
    SDL_GetWindowPosition(window_, &saved.x, &saved.y);
    SDL_GetWindowSize(window_, &saved.width, &saved.height);
  }
  WindowPlacement::Write(options_.windowState, saved);
}

void Display::ShowError(const std::string& title, const std::string& text) {
  if (window_) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
}

void Display::StartControllers() {
  // Controllers are optional: without the subsystem the game plays with the mouse and keyboard.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    controllersStarted_ = true;
  else
    Log::Warningf("Controller: no game-controller support ({})", SDL_GetError());
}

void Display::SetWindowIcon(const std::filesystem::path& svg) {
  std::vector<std::uint32_t> pixels;
  std::string error;
  if (!SpritePicture::Make(svg, kIconPixels, kIconPixels, pixels, error)) {
    Log::Warningf("{}: {}; the window keeps the default icon", svg.string(), error);
    return;
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconPixels, kIconPixels, 32,
                                                         kIconPixels * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Display::UpdateViewport() {
  if (window_) SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_);
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    windowToPixels_ = ww > 0 ? static_cast<float>(targetWidth_) / static_cast<float>(ww) : 1.0f;
  }
  const float tw = static_cast<float>(std::max(1, targetWidth_)),
              th = static_cast<float>(std::max(1, targetHeight_));
  const float windowAspect = tw / th;
  // The window's own aspect reaches the camera while the game has not fixed one, so very tall and
  // tablet windows take the game's own paths for them; outside that range, and once fixed, letterbox.
  float aspect = std::clamp(windowAspect, kMinAspect, kMaxAspect);
  if (Scene* scene = engine_.scene())
    if (Camera* camera = Camera::Main(*scene); camera && camera->AspectSet()) aspect = camera->aspect();
  float w = tw, h = th;
  if (windowAspect > aspect)
    w = std::round(th * aspect);
  else
    h = std::round(tw / aspect);
  w = std::max(1.0f, w);
  h = std::max(1.0f, h);
  viewport_ = {std::floor((tw - w) * 0.5f), std::floor((th - h) * 0.5f), w, h};
  Screen& screen = Screen::Of(engine_);
  screen.width = static_cast<int>(w);
  screen.height = static_cast<int>(h);
  Pointer::Of(engine_).SetScreenSize(w, h);
  SpriteAtlas& atlas = SpriteAtlas::Of(engine_);
  const float before = atlas.PixelScale();
  atlas.SetPixelScale(h / Screen::kReferenceHeight);
  if (atlas.PixelScale() != before) preloaded_ = false;  // the art comes back at the new size
}

void Display::Poll(Engine&) {
  // The screen, the pointer and the camera agree on the view's size from the first frame on.
  UpdateViewport();
  if (!window_) return;
  bool on = false;
  if (Screen::Of(engine_).TakeFullScreenRequest(on)) SetFullScreen(on);
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Display::HandleEvent(const SDL_Event& e) {
  Pointer& pointer = Pointer::Of(engine_);
  auto toScreen = [this](float wx, float wy) {
    return Vector2{wx * windowToPixels_ - viewport_.x, viewport_.y + viewport_.height - wy * windowToPixels_};
  };
  auto pause = [this, &pointer](bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused && pointer.Held()) pointer.Cancel();
    if (paused) Keyboard::Of(engine_).ReleaseAll();
    engine_.SendApplicationPause(paused);
  };
  switch (e.type) {
    case SDL_QUIT:
      engine_.SendApplicationQuit();
      engine_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          pause(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          pause(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateViewport();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // Where the system lets a held mouse go outside, no release would ever come.
          pointer.Leave();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          FitFrame();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullScreen();
      if (auto key = KeyOf(e.key.keysym.sym)) Keyboard::Of(engine_).Press(*key);
      break;
    case SDL_KEYUP:
      if (auto key = KeyOf(e.key.keysym.sym)) Keyboard::Of(engine_).Release(*key);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      Gamepads::Of(engine_).OpenDevice(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Gamepads::Of(engine_).CloseDevice(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = PadButtonOf(e.cbutton.button))
        Gamepads::Of(engine_).Button(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        Gamepads::Of(engine_).Stick(e.caxis.which, static_cast<float>(e.caxis.value) / 32767.0f);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downwards
        Gamepads::Of(engine_).StickY(e.caxis.which, -static_cast<float>(e.caxis.value) / 32767.0f);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer.ScreenDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer.ScreenUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointer.ScreenMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the first finger on the glass is the pointer; others are ignored until it lifts.
      if (e.type == SDL_FINGERDOWN && activeFinger_ == kNoFinger) activeFinger_ = e.tfinger.fingerId;
      if (e.tfinger.fingerId != activeFinger_) break;
      const float ww = static_cast<float>(targetWidth_) / windowToPixels_;
      const float wh = static_cast<float>(targetHeight_) / windowToPixels_;
      const Vector2 at = toScreen(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERDOWN)
        pointer.ScreenDown(at);
      else if (e.type == SDL_FINGERMOTION)
        pointer.ScreenMove(at);
      else {
        pointer.ScreenUp(at);
        activeFinger_ = kNoFinger;
      }
      break;
    }
    default:
      break;
  }
}

void Display::ToggleFullScreen() {
  SetFullScreen(!fullScreen_);
}

void Display::SetFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("display: cannot switch full screen: {}", SDL_GetError());
    return;
  }
  fullScreen_ = on;
  Screen::Of(engine_).SetFullScreenState(on);
  UpdateViewport();
}

void Display::Draw(Engine&) {
  if (!options_.drawEveryFrame) return;
  DrawFrame();
}

void Display::DrawFrame() {
  UpdateViewport();
  Scene* scene = engine_.scene();
  const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  warmUp_.Step();  // under the clear
  const Color bg = camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
  const bool letterboxed = viewport_.width < static_cast<float>(targetWidth_) ||
                           viewport_.height < static_cast<float>(targetHeight_);
  // Each full-target pass costs real time on a software GPU: one clear when the view fills the target.
  if (letterboxed) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawColor(renderer_, Color::ToByte(bg.r), Color::ToByte(bg.g), Color::ToByte(bg.b), 255);
  if (letterboxed) {
    const SDL_Rect view{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                        static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &view);
  } else {
    SDL_RenderClear(renderer_);
  }
  context_->BeginFrame(viewport_, camera);
  if (scene) {
    AttachSkeletonRenderers(*scene);
    RenderWorld::Of(*scene).BuildDrawList(drawList_);
    context_->CollectCovers(drawList_);
    for (std::size_t i = 0; i < drawList_.size(); ++i) {
      context_->Drawing(i);
      drawList_[i]->Draw(*context_);
    }
  }
  context_->Flush();
  frameDrawn_ = true;
  drawnFrame_ = engine_.time().frameCount;
}

void Display::AttachSkeletonRenderers(Scene& scene) {
  // A skeleton authored without its drawer gets one (default layer and order), so every skeleton
  // is seen. Only when objects were added: steady frames do not walk the scene.
  if (&scene == skeletonScanScene_ && scene.ObjectCount() == skeletonScanObjects_) return;
  skeletonScanScene_ = &scene;
  skeletonScanObjects_ = scene.ObjectCount();
  std::vector<SkeletonAnimation*> skeletons;
  for (SceneObject* root : scene.Roots()) root->GetComponentsInChildren<SkeletonAnimation>(skeletons, true);
  for (SkeletonAnimation* s : skeletons)
    if (!s->object().GetComponent<SkeletonRenderer>()) s->object().AddComponent<SkeletonRenderer>();
}

void Display::Present(Engine&) {
  if (!window_) {
    SpriteAtlas::Of(engine_).UploadPrepared();  // offscreen, the end of the frame is its spare time
    return;
  }
  if (glFinish_) {
    SDL_RenderFlush(renderer_);
    glFinish_();
  }
  pacer_.WorkDone(FramePacer::Clock::now());
  if (!MainLoop::HostPaced()) std::this_thread::sleep_until(pacer_.PresentAt());
  SDL_RenderPresent(renderer_);
  pacer_.Presented(FramePacer::Clock::now());
  frameDrawn_ = false;
  // Controllers start once the first frame is on the screen (their start slows the window's); pads
  // already plugged in are announced to the next poll.
  if (!presentedOnce_) StartControllers();
  // Spare time after the first frames goes to rasterising the art not shown yet; not after the very
  // first, which shows as soon as it can (and a run that ends there needs no more).
  if (!preloaded_ && options_.pace && presentedOnce_)
    preloaded_ = SpriteAtlas::Of(engine_).PreloadSome(kPreloadBudgetMs);
  SpriteAtlas::Of(engine_).UploadPrepared();  // art a screen that opens asked for, made on workers
  // The icon and the spare glyph pages are made after the first frames are on the screen, not before
  // them.
  if (!iconSet_ && presentedOnce_) {
    iconSet_ = true;
    if (!options_.icon.empty()) SetWindowIcon(options_.icon);
    TextRenderer::Of(engine_).MakeSparePages();
    warmUp_.Begin(renderer_);
  }
  presentedOnce_ = true;
}

void Display::Pace(Engine& engine) {
  // The page's animation frames are paced by the browser.
  if (!window_ || !options_.pace || MainLoop::HostPaced()) return;
  // A hidden or minimised window may not wait for vsync: it keeps the steady clock then. A screen that
  // does not say its refresh rate gets the presents on the ticks of the target frame rate.
  using Sync = FramePacer::Sync;
  const bool refresh = vsyncActive_ && refreshRate_ > 0;
  pacer_.SetSync(!vsyncActive_ || paused_ ? Sync::None : refresh ? Sync::Refresh : Sync::Timed);
  const int target = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
  const int fps = refresh && !paused_ ? refreshRate_ : target;
  pacer_.SetPeriod(std::chrono::nanoseconds(1'000'000'000LL / fps));
  std::this_thread::sleep_until(pacer_.NextStart(FramePacer::Clock::now()));
  pacer_.FrameStarted(FramePacer::Clock::now());
}

bool Display::Capture(const std::filesystem::path& file) {
  // After a window's present its back buffer is gone, and a headless run may not draw every frame:
  // draw the current state again to read it.
  if (!frameDrawn_ || drawnFrame_ != engine_.time().frameCount) DrawFrame();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Log::Errorf("{}: cannot capture the screen: {}", file.string(), SDL_GetError());
    return false;
  }
  const SDL_Rect view{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                      static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, &view, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) Log::Errorf("{}: cannot read the screen: {}", file.string(), SDL_GetError());
  if (ok) {
    // The picture is opaque whatever the drawing left in the alpha channel.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    auto* px = static_cast<std::uint32_t*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) px[y * (shot->pitch / 4) + x] |= 0xFF000000u;
    if (file.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::string png, error;
    ok = EncodePng(shot, png);
    if (!ok) Log::Errorf("{}: cannot encode the PNG: {}", file.string(), IMG_GetError());
    ok = ok && SafeFile::Replace(file, {png}, error);
    if (!ok && !error.empty()) Log::Errorf("{}: cannot write the PNG: {}", file.string(), error);
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
