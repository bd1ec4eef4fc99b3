#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Extension.h"
#include "platform/core/Vector2.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Engine;

// Text with SDL2_ttf in the game's bold display font (League Spartan Bold through fontconfig,
// DejaVu Sans Bold when it is missing). Lines are rendered white and tinted when drawn, so one
// texture serves every colour and a colour tween makes no new textures; they are cached by
// (text, size, outline, wrap width) and the least recently used go when the cache is full.
// The font file is read into memory once; each pixel size opens one face on it (the outline is set
// on that face while an outline is drawn), and the least recently used faces close past kFaceCapacity,
// so a long session with scaling texts holds no more descriptors or faces than that.
class TextRenderer final : public Extension {
 public:
  struct Line {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;  // the glyphs grown by the outline width, or null
    int width = 0;                   // of the fill, pixels
    int height = 0;
    int outlinePx = 0;
  };

  static constexpr std::size_t kCacheCapacity = 768;
  static constexpr std::size_t kFaceCapacity = 24;

  explicit TextRenderer(Engine&);
  TextRenderer();
  ~TextRenderer() override;
  static TextRenderer& Of(Engine& engine);

  bool Available() const { return !fontPath_.empty(); }
  const std::string& FontPath() const { return fontPath_; }
  const std::string& FontFamily() const { return fontFamily_; }

  void Attach(SDL_Renderer* renderer);
  // The rendered text (null textures when empty or no font); wrapWidth > 0 breaks lines there and
  // aligns them (0 left, 1 centre, 2 right).
  const Line& Get(std::string_view text, int sizePx, int outlinePx, int wrapWidth, int wrapAlign = 0);
  Vector2 Measure(std::string_view text, int sizePx, int wrapWidth);
  std::size_t CachedCount() const { return cache_.size(); }
  // Textures made since start (a fill and an outline count as two): what text costs the renderer.
  std::uint64_t TexturesMade() const { return texturesMade_; }
  std::size_t OpenFaces() const { return fonts_.size(); }

 private:
  struct Entry {
    std::string text;
    int size = 0;
    int outline = 0;
    int wrap = 0;
    int align = 0;
    Line line;
    std::uint64_t lastUse = 0;
  };
  struct Face {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  TTF_Font* Font(int sizePx);
  void Evict();
  void ReleaseAll();
  static std::uint64_t Key(std::string_view text, int size, int outline, int wrap, int align);

  std::string fontPath_;
  std::string fontFamily_;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<unsigned char> fontData_;  // the whole file: faces read from memory, not a descriptor each
  std::unordered_map<int, Face> fonts_;  // by pixel size
  std::unordered_multimap<std::uint64_t, Entry> cache_;
  Line empty_;
  std::uint64_t useClock_ = 0;
  std::uint64_t texturesMade_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace engine
