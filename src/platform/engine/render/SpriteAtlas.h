#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/Vector2.h>
#include <engine/render/ArtCache.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;
class TexturePage;

// One entry of assets/art/sprites.json: sizes and borders are reference pixels (1080 x 1920 art).
struct Sprite {
  std::string name;
  std::filesystem::path file;
  Vector2 size{};                 // reference pixels
  Vector2 pivot{0.5f, 0.5f};      // 0..1 from the lower left
  float slice[4] = {0, 0, 0, 0};  // left, bottom, right, top borders
  bool sliced = false;
  // The texture, rasterised on first use at the atlas's pixel scale: the sprite's pixels are
  // textureWidth x textureHeight at (pageX, pageY) of a texture pageWidth x pageHeight (a page shared
  // with other sprites, or its own).
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  int page = -1;  // index of the shared page, -1: a texture of its own
  int pageX = 0;
  int pageY = 0;
  int pageWidth = 0;
  int pageHeight = 0;
  bool placeholder = false;
  bool picture = false;  // a PNG picture from a file (the share picture), not listed art
  bool opaque = false;   // no transparent pixel: drawn without blending while fully opaque
  // A convex polygon (up to eight corners, 0..1 of the picture from its top left, clockwise on the
  // screen) outside of which every sample of the picture is fully transparent, even blended with its
  // neighbours: drawing only it fills fewer pixels for the same picture. None: the whole rectangle.
  int hullCorners = 0;
  Vector2 hull[8]{};
  float hullArea = 1.0f;  // of the rectangle's
  // Sampling: nearest while the sprite is only ever drawn pixel for pixel (cheaper, and exact), linear
  // from its first scaled or turned draw on.
  bool linear = false;
  bool samplingChosen = false;
};

// The game's sprites: the list is read at start-up (every listed file must exist); each SVG is
// rasterised with librsvg at size x the view's pixel scale the first time it is drawn, and kept.
// Small sprites share a few large texture pages (so draws batch across them), laid out from the
// list's sizes. Larger ones keep a texture of their own: sampled scaled from a wide page, their rows
// lie far apart in memory and cost the software GPU more than the draws saved.
// A name that is not in the list draws a magenta placeholder, logged once per name.
class SpriteAtlas final : public Extension {
 public:
  explicit SpriteAtlas(Engine&);
  SpriteAtlas();
  ~SpriteAtlas() override;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;
  static SpriteAtlas& Of(Engine& engine);

  // Throws std::runtime_error naming the file when the list is missing or malformed. A listed SVG
  // that does not exist is logged as an error naming the file and draws the placeholder (the game
  // keeps running with one broken picture). Loading again replaces the list.
  void Load(const std::filesystem::path& spritesJson);
  const std::vector<std::filesystem::path>& MissingFiles() const { return missing_; }
  bool Loaded() const { return !sprites_.empty(); }
  std::size_t Count() const { return sprites_.size(); }

  // Textures are made for this renderer; null releases them all (before the renderer goes).
  void Attach(SDL_Renderer* renderer);
  // A different scale drops the textures so they are rasterised again, crisp at the new size.
  void SetPixelScale(float scale);
  float PixelScale() const { return pixelScale_; }
  // Keeps rasterised sprites in this folder (the user's cache) so later starts skip the SVG renderer,
  // a set for each view size, all of them within `budget` bytes (see ArtCache). Empty: no disk cache.
  void SetDiskCache(std::filesystem::path dir, std::uintmax_t budget = ArtCache::kDefaultBudget);

  // Adds or replaces a sprite drawn from a PNG file of `width` x `height` pixels; the file is read again
  // when the sprite is next drawn.
  void SetPicture(std::string_view name, const std::filesystem::path& png, int width, int height);

  const Sprite* Find(std::string_view name) const;
  // The sprite with its texture; the placeholder for unknown names or files that fail to render.
  const Sprite& Get(std::string_view name);
  // Called by the drawing with each draw's scale: settles the sprite's sampling (see Sprite::linear).
  void NoteDraw(const Sprite& sprite, bool pixelForPixel);
  // Rasterises every sprite now (start-up work that should not land in the first frames).
  void Preload();
  // Rasterises sprites not drawn yet for about `budgetMs`; true once every sprite is ready. The window
  // calls it after presenting, so sprites are ready before the game first shows them, without a long
  // start-up.
  bool PreloadSome(double budgetMs);
  static constexpr float kPreloadMaxReferencePixels = 1080.0f * 1080.0f;
  // Widest page; pages are as high as their sprites need, up to twice this.
  static constexpr int kPageWidth = 2048;
  // Largest sprite (in pixels at the current scale) that goes onto a page.
  static constexpr int kPageMaxPixels = 128 * 128;
  // Pages laid out for the current list and scale (made when first drawn from).
  std::size_t PageCount() const { return pages_.size(); }
  // Preloads this sprite before the rest of the list, whatever its size (the skyline in use).
  void PreloadFirst(std::string_view name);
  // Leaves this sprite out of the preload: art of a screen that is not open holds no texture until it is
  // first drawn, or until Prepare makes it ahead of that.
  void PreloadLater(std::string_view name);
  // Starts rasterising this sprite on a worker thread (a screen that draws it is opening). The display
  // uploads it in its spare time once it is ready (UploadPrepared); drawn before that, it is left out
  // (a display that draws every frame, for kPrepareMs) or waited for.
  void Prepare(std::string_view name);
  // Uploads the prepared sprites that are ready; true once none is left on a worker.
  bool UploadPrepared();
  // The sprite draws without making anything: it has its texture, draws as the placeholder, or is not
  // in the list.
  bool Ready(std::string_view name) const;
  // How long a prepared sprite is left undrawn while its worker runs (the screen's opening animation).
  static constexpr double kPrepareMs = 250.0;
  // Set by a display that draws every frame: its art is made before the scenes need it (a window in
  // its spare time, see PreloadSome; scenes may wait for it).
  void SetPreloading(bool on) { preloading_ = on; }
  // The display is still making the art the coming scenes draw; false once it is done, and always
  // where nothing is preloaded.
  bool PreloadPending() const;
  // A display makes the art ahead (done or not).
  bool Preloading() const { return preloading_ && renderer_; }
  // Sprites rasterised into a texture or page so far (each at its first draw at a pixel scale, unless
  // preloaded).
  std::uint64_t TexturesMade() const { return texturesMade_; }
  void ForEach(const std::function<void(const Sprite&)>& fn) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Rasterise(Sprite& sprite);
  bool LeftOutWhileMade(const Sprite& sprite);
  // What rasterising a sprite gives: its pixels (from the disk cache or the SVG), or the error.
  struct Pixels {
    std::vector<std::uint32_t> pixels;
    bool ok = false;
    bool cached = false;
    std::string error;
  };
  // Safe on a worker thread: reads only the sprite given and the cache folder.
  Pixels MakePixels(const Sprite& sprite, int w, int h) const;
  void Upload(Sprite& sprite, Pixels& made, int w, int h, std::chrono::steady_clock::time_point started);
  void LayOutPages();
  // The sprite's size in pixels at the current scale.
  void PixelSize(const Sprite& sprite, int& w, int& h) const;
  void LoadPicture(Sprite& sprite);
  // The view height the current pixel scale draws the reference art into: names the cache's set.
  int ViewHeight() const;
  void ReleaseTextures();
  Sprite& Placeholder();

  std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
  std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
  Sprite placeholder_;
  std::vector<std::filesystem::path> missing_;
  std::vector<Sprite*> order_;  // the list's order, for preloading
  std::size_t preloadCursor_ = 0;
  std::vector<std::unique_ptr<TexturePage>> pages_;
  bool laidOut_ = false;
  std::vector<std::string> first_;  // preloaded before order_
  std::unordered_set<std::string, Hash, std::equal_to<>> later_;
  struct Prepared {
    Sprite* sprite = nullptr;
    int width = 0, height = 0;
    std::chrono::steady_clock::time_point started;
    std::future<Pixels> pixels;  // not valid until a worker starts on it
  };
  std::vector<Prepared> prepared_;  // in the order asked; the first kWorkers not done run
  static constexpr int kWorkers = 2;
  static constexpr int kWorkerNice = 10;
  std::vector<Prepared>::iterator FindPrepared(const Sprite& sprite);
  void StartWorkers();
  std::size_t firstCursor_ = 0;
  bool preloading_ = false;
  std::uint64_t texturesMade_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  float pixelScale_ = 0.5f;
  ArtCache cache_;
};

}  // namespace engine
