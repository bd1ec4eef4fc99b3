/*
 * Reads a JSON sprite list and turns the art into SDL textures at the current pixel scale, either
 * when a sprite is first drawn or ahead of time. Pixels come from the disk cache or are made from
 * the file, on the calling thread or in background work; the upload to SDL is done by the caller
 * of Get, the preload calls or UploadPrepared. Small sprites share texture pages, larger ones own
 * a texture. The list, the renderer and the scale each change only after ReleaseTextures, which
 * drops all that depended on them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include <engine/render/SpriteAtlas.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <engine/core/Background.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/render/ConvexPolygon.h>
#include <engine/render/Screen.h>
#include <engine/render/SpritePicture.h>
#include <engine/render/TexturePage.h>
#include <engine/storage/SafeFile.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

Vector2 ReadPair(const nlohmann::json& j, const std::filesystem::path& file, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    Fail(file, where + " must be a list of two numbers");
  return {j[0].get<float>(), j[1].get<float>()};
}

// The outline of the picture's visible pixels (see Sprite::hull): its bounds along the axes and the
// diagonals. Linear sampling reads the four texels round a point, so a point within a texel of a
// visible texel's centre on each axis (two along a diagonal) may show it.
void VisibleHull(const std::vector<std::uint32_t>& pixels, int w, int h, Sprite& s) {
  // The bounds start inside out, so if no pixel is visible x1 stays below x0, which the check
  // after the loop relies on.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, sum0 = 1e9f, sum1 = -1e9f, diff0 = 1e9f, diff1 = -1e9f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] >>
           24) == 0)
        continue;
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      x0 = std::min(x0, cx);
      x1 = std::max(x1, cx);
      y0 = std::min(y0, cy);
      y1 = std::max(y1, cy);
      sum0 = std::min(sum0, cx + cy);
      sum1 = std::max(sum1, cx + cy);
      diff0 = std::min(diff0, cx - cy);
      diff1 = std::max(diff1, cx - cy);
    }
  s.hullCorners = 0;
  s.hullArea = 1.0f;
  if (x1 < x0) return;  // nothing visible: the rectangle, as it always was
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The box is grown by a texel for sampling but held inside the picture. A lone visible pixel at
  // (3, 3) has its centre at 3.5 and gives the box 2.5 to 4.5.
  ConvexPolygon hull(std::max(0.0f, x0 - 1.0f), std::max(0.0f, y0 - 1.0f), std::min(fw, x1 + 1.0f),
                     std::min(fh, y1 + 1.0f));
  // The four cuts bound x + y and x - y, each with two texels of slack, and take off the box's
  // corners where the picture is empty.
  hull.Cut(-1.0f, -1.0f, -(sum0 - 2.0f));
  hull.Cut(1.0f, 1.0f, sum1 + 2.0f);
  hull.Cut(-1.0f, 1.0f, -(diff0 - 2.0f));
  hull.Cut(1.0f, -1.0f, diff1 + 2.0f);
  // Corners cost vertices: worth it only where they save pixels.
  if (hull.Count() < 3 || hull.Count() > 8 || hull.Area() > 0.97f * fw * fh) return;
  s.hullCorners = hull.Count();
  s.hullArea = hull.Area() / (fw * fh);
  // Corners are stored as fractions of the picture, so they apply at whatever size the sprite is
  // drawn.
  for (int i = 0; i < hull.Count(); ++i) s.hull[i] = {hull[i].x / fw, hull[i].y / fh};
}

}  // namespace

SpriteAtlas::SpriteAtlas() = default;
SpriteAtlas::SpriteAtlas(Engine&) {}

SpriteAtlas::~SpriteAtlas() {
  ReleaseTextures();
}

SpriteAtlas& SpriteAtlas::Of(Engine& engine) {
  return engine.Installed<SpriteAtlas>();
}

void SpriteAtlas::Load(const std::filesystem::path& spritesJson) {
  std::ifstream in(spritesJson);
  if (!in) Fail(spritesJson, "cannot open the sprite list");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    Fail(spritesJson, std::string("malformed sprite list: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
    Fail(spritesJson, "expected an object with a \"sprites\" list");

  // Until here a failure leaves the old sprites as they were; an error in an entry below throws
  // with the new list partly filled. The textures go before the map is cleared, because
  // ReleaseTextures finds them through its entries.
  ReleaseTextures();
  sprites_.clear();
  missing_.clear();
  order_.clear();
  preloadCursor_ = 0;
  const auto base = spritesJson.parent_path();
  std::size_t index = 0;
  for (const auto& entry : doc["sprites"]) {
    const std::string where = "sprite " + std::to_string(index++);
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("file") || !entry["file"].is_string())
      Fail(spritesJson, where + " needs a \"name\" and a \"file\"");
    Sprite s;
    s.name = entry["name"].get<std::string>();
    s.file = base / entry["file"].get<std::string>();
    if (!entry.contains("size")) Fail(spritesJson, "sprite '" + s.name + "' needs a \"size\"");
    s.size = ReadPair(entry["size"], spritesJson, "size of '" + s.name + "'");
    if (s.size.x <= 0.0f || s.size.y <= 0.0f) Fail(spritesJson, "size of '" + s.name + "' must be positive");
    if (entry.contains("pivot")) s.pivot = ReadPair(entry["pivot"], spritesJson, "pivot of '" + s.name + "'");
    if (entry.contains("slice")) {
      const auto& sl = entry["slice"];
      if (!sl.is_array() || sl.size() != 4) Fail(spritesJson, "slice of '" + s.name + "' must be 4 numbers");
      for (int i = 0; i < 4; ++i) {
        if (!sl[i].is_number()) Fail(spritesJson, "slice of '" + s.name + "' must be 4 numbers");
        s.slice[i] = sl[i].get<float>();
      }
      s.sliced = true;
    }
    // Missing art is not fatal, unlike a malformed entry: the sprite keeps its size for layout and
    // is noted in missing_.
    if (!std::filesystem::exists(s.file)) {
      Log::Errorf("{}: missing art file (sprite '{}' in {}); it draws as a placeholder", s.file.string(),
                  s.name, spritesJson.string());
      missing_.push_back(s.file);
      s.placeholder = true;
    }
    // The key is a separate copy because the sprite, with its name, is moved in the same call. The
    // duplicate message reads the name from the JSON for the same reason.
    std::string name = s.name;
    auto [it, added] = sprites_.emplace(std::move(name), std::move(s));
    if (!added) Fail(spritesJson, "sprite '" + entry["name"].get<std::string>() + "' is listed twice");
    // Keeps the order of the file by pointing at the map's own entries, so order_ has to be
    // cleared whenever the map is.
    order_.push_back(&it->second);
  }
}

void SpriteAtlas::Attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  // The textures belong to the old renderer, so they are let go before it is replaced.
  ReleaseTextures();
  renderer_ = renderer;
  if (!renderer) cache_.Wait();  // the display's cache work ends with it
}

void SpriteAtlas::SetDiskCache(std::filesystem::path dir, std::uintmax_t budget) {
  cache_.SetFolder(std::move(dir), budget);
}

int SpriteAtlas::ViewHeight() const {
  return static_cast<int>(std::lround(pixelScale_ * Screen::kReferenceHeight));
}

void SpriteAtlas::SetPixelScale(float scale) {
  // Differences below 0.0001 are ignored, so rounding noise in the scale does not throw every
  // texture away.
  if (scale <= 0.0f || std::fabs(scale - pixelScale_) < 1e-4f) return;
  // Background work reads pixelScale_ through ViewHeight, so it has to be finished before the new
  // scale is stored.
  ReleaseTextures();
  pixelScale_ = scale;
}

void SpriteAtlas::ReleaseTextures() {
  prepared_.clear();   // waits for the workers: their pixels are for this renderer and scale
  preloadCursor_ = 0;  // what was preloaded is gone
  firstCursor_ = 0;
  for (auto& [name, s] : sprites_) {
    // A sprite on a page only borrows the page's texture; destroying it here would free the same
    // texture once for each sprite on that page.
    if (s.texture && s.page < 0) SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    s.page = -1;
  }
  pages_.clear();
  // Places on the pages depend on the pixel sizes, so the next upload has to lay them out again.
  laidOut_ = false;
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  placeholder_.texture = nullptr;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

Sprite& SpriteAtlas::Placeholder() {
  if (!placeholder_.texture && renderer_) {
    placeholder_.name = "placeholder";
    placeholder_.size = {64.0f, 64.0f};
    placeholder_.placeholder = true;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
      placeholder_.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      ++texturesMade_;
      placeholder_.textureWidth = placeholder_.textureHeight = 4;
      placeholder_.pageWidth = placeholder_.pageHeight = 4;
      SDL_FreeSurface(surface);
    }
  }
  return placeholder_;
}

// Answers whether drawing would have to wait for pixels. Unknown names and placeholders count as
// ready, since Get has nothing to make for them.
bool SpriteAtlas::Ready(std::string_view name) const {
  const Sprite* s = Find(name);
  return !s || s->texture || s->placeholder;
}

// Returns something to draw whatever happens: the sprite itself, or the placeholder for an unknown
// name, bad art or a failed upload. The exception is a sprite still being prepared, which comes
// back without a texture, so callers must accept a null one.
const Sprite& SpriteAtlas::Get(std::string_view name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    if (!warned_.contains(name)) {
      warned_.emplace(name);
      Log::Errorf("sprite '{}' is not in the sprite list; drawing a placeholder", name);
    }
    return Placeholder();
  }
  Sprite& s = it->second;
  if (s.placeholder) return Placeholder();
  if (!s.texture && LeftOutWhileMade(s)) return s;  // no texture: not drawn this frame
  if (!s.texture && renderer_) Rasterise(s);
  if (!s.texture) return Placeholder();
  return s;
}

void SpriteAtlas::SetPicture(std::string_view name, const std::filesystem::path& png, int width, int height) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) it = sprites_.emplace(std::string(name), Sprite{}).first;
  Sprite& s = it->second;
  if (s.texture && s.page < 0) SDL_DestroyTexture(s.texture);
  // Starting from a blank sprite also clears an earlier placeholder mark, so a new file gets a
  // fresh try. A name that was not in the list gets no place in order_, so PreloadSome does not
  // reach it that way.
  s = Sprite{};
  s.name = std::string(name);
  s.file = png;
  s.size = {static_cast<float>(width), static_cast<float>(height)};
  s.picture = true;
  s.linear = true;
  s.samplingChosen = true;  // a picture is drawn scaled
}

void SpriteAtlas::LoadPicture(Sprite& s) {
  SDL_Surface* surface = IMG_Load(s.file.c_str());
  if (!surface) {
    Log::Errorf("{}: cannot read the picture ({}); sprite '{}' draws as a placeholder", s.file.string(),
                IMG_GetError(), s.name);
    s.placeholder = true;
    return;
  }
  s.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  ++texturesMade_;
  // A picture keeps the file's own pixel size and ignores the pixel scale; s.size holds what the
  // caller asked for.
  s.textureWidth = s.pageWidth = surface->w;
  s.textureHeight = s.pageHeight = surface->h;
  SDL_FreeSurface(surface);
  if (!s.texture) {
    Log::Errorf("sprite '{}': cannot make a texture of {}: {}", s.name, s.file.string(), SDL_GetError());
    s.placeholder = true;
    return;
  }
  SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
  s.opaque = true;
}

void SpriteAtlas::PixelSize(const Sprite& s, int& w, int& h) const {
  // Never below one pixel: a side of 0.5 at scale 0.5 rounds to 0 and becomes 1.
  w = std::max(1, static_cast<int>(std::lround(s.size.x * pixelScale_)));
  h = std::max(1, static_cast<int>(std::lround(s.size.y * pixelScale_)));
}

// Gives each small sprite a place on a shared page before any pixels exist. Sprites that are
// large, pictures or placeholders keep page -1, which Upload takes as a texture of their own.
void SpriteAtlas::LayOutPages() {
  laidOut_ = true;
  pages_.clear();
  int maxWidth = kPageWidth, maxHeight = 2 * kPageWidth;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0) {
    maxWidth = std::min(maxWidth, info.max_texture_width);
    maxHeight = std::min(maxHeight, info.max_texture_height);
  }
  std::vector<Sprite*> shared;
  for (Sprite* s : order_) {
    s->page = -1;
    int w = 0, h = 0;
    PixelSize(*s, w, h);
    if (!s->placeholder && !s->picture && w * h <= kPageMaxPixels) shared.push_back(s);
  }
  auto height = [this](const Sprite* s) {
    int w = 0, h = 0;
    PixelSize(*s, w, h);
    return std::pair{h, w};
  };
  // Tallest first, then widest, so neighbours on a page have similar heights. Equal sizes stay in
  // list order, which keeps the layout the same from run to run.
  std::stable_sort(shared.begin(), shared.end(),
                   [&](const Sprite* a, const Sprite* b) { return height(a) > height(b); });
  for (Sprite* s : shared) {
    int w = 0, h = 0, x = 0, y = 0;
    PixelSize(*s, w, h);
    // Only the newest page is tried; once a sprite does not fit there, earlier pages are not
    // looked at again.
    if (pages_.empty() || !pages_.back()->Place(w, h, x, y)) {
      auto page = std::make_unique<TexturePage>(maxWidth, maxHeight);
      if (!page->Place(w, h, x, y)) continue;  // larger than a page: a texture of its own
      pages_.push_back(std::move(page));
    }
    s->page = static_cast<int>(pages_.size()) - 1;
    s->pageX = x;
    s->pageY = y;
  }
  for (const auto& page : pages_) Log::Infof("sprite page: {} x {}", page->Width(), page->Height());
}

// Used by the workers as well as the calling thread, so it must not touch the renderer or change
// sprites. The view height is part of the cache lookup, which keeps pixels made for different
// scales apart.
SpriteAtlas::Pixels SpriteAtlas::MakePixels(const Sprite& s, int w, int h) const {
  Pixels made;
  made.cached = cache_.Read(s.file, s.name, ViewHeight(), w, h, made.pixels);
  made.ok = made.cached || SpritePicture::Make(s.file, w, h, made.pixels, made.error);
  if (made.ok && !made.cached) cache_.Write(s.file, s.name, ViewHeight(), w, h, made.pixels);
  return made;
}

void SpriteAtlas::Rasterise(Sprite& s) {
  if (s.picture) return LoadPicture(s);
  if (!laidOut_) LayOutPages();
  // Drawn while a worker still makes it: waiting for that is shorter than starting again. One not
  // started yet is made here.
  if (auto p = FindPrepared(s); p != prepared_.end()) {
    // A valid future means the work was handed out, and get waits for it if it is still going. The
    // size and start time are copied out because erasing the entry ends p.
    if (p->pixels.valid()) {
      Pixels made = p->pixels.get();
      const auto started = p->started;
      const int w = p->width, h = p->height;
      prepared_.erase(p);
      return Upload(s, made, w, h, started);
    }
    // Removing the entry keeps StartWorkers from making the same sprite a second time.
    prepared_.erase(p);
  }
  const auto started = std::chrono::steady_clock::now();
  int w = 0, h = 0;
  PixelSize(s, w, h);
  Pixels made = MakePixels(s, w, h);
  Upload(s, made, w, h, started);
}

void SpriteAtlas::Upload(Sprite& s, Pixels& made, int w, int h,
                         std::chrono::steady_clock::time_point started) {
  if (!made.ok) {
    Log::Errorf("{}: {}; sprite '{}' draws as a placeholder", s.file.string(), made.error, s.name);
    // The mark survives ReleaseTextures, so unreadable art is reported once and not tried again
    // each frame. The texture failures below leave it unset, so a later Get makes another attempt.
    s.placeholder = true;
    return;
  }
  cache_.Use(ViewHeight());  // the first sprite at a size marks its set as used and trims the rest
  const std::vector<std::uint32_t>& pixels = made.pixels;
  bool opaque = true;
  // The top byte of an ARGB8888 pixel is alpha; one pixel below 255 settles the matter.
  for (std::uint32_t p : pixels)
    if ((p >> 24) != 0xFF) {
      opaque = false;
      break;
    }
  if (s.page >= 0) {
    TexturePage& page = *pages_[static_cast<std::size_t>(s.page)];
    if (!page.Upload(renderer_, s.pageX, s.pageY, w, h, pixels.data())) {
      Log::Errorf("sprite '{}': cannot make a {}x{} texture page: {}", s.name, page.Width(), page.Height(),
                  SDL_GetError());
      return;
    }
    s.texture = page.Texture();
    s.pageWidth = page.Width();
    s.pageHeight = page.Height();
  } else {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
      Log::Errorf("sprite '{}': cannot make a {}x{} texture: {}", s.name, w, h, SDL_GetError());
      return;
    }
    // The pitch is in bytes: a row of 100 pixels takes 400.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    s.texture = texture;
    s.pageX = s.pageY = 0;
    s.pageWidth = w;
    s.pageHeight = h;
  }
  ++texturesMade_;
  // A new texture starts undecided, and NoteDraw chooses its sampling at the next draw.
  s.samplingChosen = false;
  s.linear = false;
  s.textureWidth = w;
  s.textureHeight = h;
  s.opaque = opaque;
  s.hullCorners = 0;
  // An opaque sprite fills its rectangle, so an outline could save nothing.
  if (!opaque) VisibleHull(pixels, w, h, s);
  Log::Infof("sprite '{}': {} x {} in {:.1f} ms{}", s.name, w, h,
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
             made.cached ? " (cached)" : "");
}

// The choice goes one way: a sprite stays unfiltered while each draw is pixel for pixel, and the
// first scaled draw makes it linear until its texture is made anew. The early return skips draws
// that would change nothing.
void SpriteAtlas::NoteDraw(const Sprite& sprite, bool pixelForPixel) {
  if (!sprite.texture || (sprite.samplingChosen && (sprite.linear || pixelForPixel))) return;
  // Our own sprites are in the map; the placeholder is one magenta colour either way.
  auto it = sprites_.find(sprite.name);
  if (it == sprites_.end() || &it->second != &sprite) return;
  Sprite& s = it->second;
  s.samplingChosen = true;
  s.linear = !pixelForPixel;
}

void SpriteAtlas::Preload() {
  if (!renderer_) return;
  // Unlike PreloadSome, this has no time budget and leaves out neither large sprites nor those put
  // off for later.
  for (auto& [name, s] : sprites_)
    if (!s.texture && !s.placeholder) Rasterise(s);
}

// Keeps the order of the calls and ignores repeats. Names are not checked here; PreloadSome passes
// over unknown ones.
void SpriteAtlas::PreloadFirst(std::string_view name) {
  if (std::find(first_.begin(), first_.end(), name) != first_.end()) return;
  first_.emplace_back(name);
}

void SpriteAtlas::PreloadLater(std::string_view name) {
  if (!later_.contains(name)) later_.emplace(name);
}

void SpriteAtlas::Prepare(std::string_view name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end() || !renderer_) return;
  Sprite& s = it->second;
  if (s.texture || s.placeholder || s.picture || FindPrepared(s) != prepared_.end()) return;
  Prepared p;
  p.sprite = &s;
  // The time runs from the request, not from when a worker picks it up, so queueing counts towards
  // the wait allowed in LeftOutWhileMade.
  p.started = std::chrono::steady_clock::now();
  PixelSize(s, p.width, p.height);
  prepared_.push_back(std::move(p));
  StartWorkers();
}

std::vector<SpriteAtlas::Prepared>::iterator SpriteAtlas::FindPrepared(const Sprite& s) {
  return std::find_if(prepared_.begin(), prepared_.end(), [&](const Prepared& p) { return p.sprite == &s; });
}

void SpriteAtlas::StartWorkers() {
  // A few at a time, below the main thread's priority: the frames the screen opens in keep their pace.
  int running = 0;
  for (Prepared& p : prepared_) {
    if (p.pixels.valid()) {
      // Adds one only for work still going; a finished result waiting for upload does not hold up
      // a worker's place.
      running += p.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
      continue;
    }
    // The remaining entries keep an invalid future, which marks them as queued, and get their turn
    // when UploadPrepared calls this again.
    if (running == kWorkers) return;
    ++running;
    // The worker gets its own copy of what it reads, so the list may change while it runs.
    p.pixels = Background::Run([this, copy = *p.sprite, w = p.width, h = p.height] {
      // On Linux, setpriority with a thread id affects that one thread and not the whole process.
      if (Background::Threads()) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
      return MakePixels(copy, w, h);
    });
  }
}

bool SpriteAtlas::LeftOutWhileMade(const Sprite& s) {
  // A display that draws every frame leaves a sprite out while a worker makes it and its screen opens;
  // later, and anywhere else, it is waited for.
  if (!preloading_) return false;
  auto p = FindPrepared(s);
  if (p == prepared_.end()) return false;
  // With the pixels ready, false sends Get on to Rasterise, which collects them. The same happens
  // once kPrepareMs has passed, and then the draw waits.
  if (p->pixels.valid() && p->pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    return false;
  return std::chrono::steady_clock::now() - p->started <
         std::chrono::duration<double, std::milli>(kPrepareMs);
}

// Collects finished work without waiting and then fills the freed worker places. Returns true once
// nothing is queued or running, so it is meant to be called repeatedly.
bool SpriteAtlas::UploadPrepared() {
  if (prepared_.empty()) return true;
  // Upload reads the sprite's page, so the layout has to exist before the first one.
  if (!laidOut_) LayOutPages();
  for (std::size_t i = 0; i < prepared_.size();) {
    Prepared& p = prepared_[i];
    if (!p.pixels.valid() || p.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++i;
      continue;
    }
    Pixels made = p.pixels.get();
    Sprite& s = *p.sprite;
    const int w = p.width, h = p.height;
    const auto started = p.started;
    // The next entry moves into this index, so i is not advanced. The values above were copied
    // because p refers to the erased element.
    prepared_.erase(prepared_.begin() + static_cast<std::ptrdiff_t>(i));
    Upload(s, made, w, h, started);
  }
  StartWorkers();
  if (!prepared_.empty()) return false;
#if defined(__GLIBC__)
  malloc_trim(0);  // the workers' scratch memory goes back to the system
#endif
  return true;
}

bool SpriteAtlas::PreloadPending() const {
  return preloading_ && renderer_ && (firstCursor_ < first_.size() || preloadCursor_ < order_.size());
}

// Makes textures until the budget is spent and continues from the cursors on the next call. The
// time is checked after a sprite is made, so even a budget of 0 makes progress and one slow sprite
// can overrun it. Returns true when the list is done, and false while there is more or no
// renderer.
bool SpriteAtlas::PreloadSome(double budgetMs) {
  if (!renderer_) return false;
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
           budgetMs;
  };
  while (firstCursor_ < first_.size()) {
    // The cursor moves on before the attempt, so a sprite that fails is not tried again on the
    // next call.
    auto it = sprites_.find(first_[firstCursor_++]);
    if (it != sprites_.end() && !it->second.texture && !it->second.placeholder) Rasterise(it->second);
    if (spent()) return false;
  }
  while (preloadCursor_ < order_.size()) {
    Sprite& s = *order_[preloadCursor_++];
    // Whole-screen pictures (the skylines not chosen) wait until they are shown: one of them is on
    // screen at a time, and each holds megabytes.
    if (s.size.x * s.size.y > kPreloadMaxReferencePixels || later_.contains(s.name)) continue;
    if (!s.texture && !s.placeholder) Rasterise(s);
    if (spent()) break;
  }
  // If the last sprite used up the budget the cursor is already at the end, and the call still
  // reports that it is done.
  if (preloadCursor_ < order_.size()) return false;
#if defined(__GLIBC__)
  malloc_trim(0);  // the rasteriser's scratch memory goes back to the system
#endif
  return true;
}

void SpriteAtlas::ForEach(const std::function<void(const Sprite&)>& fn) const {
  for (const auto& [name, s] : sprites_) fn(s);
}

}  // namespace engine
