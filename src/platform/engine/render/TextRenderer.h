#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/Vector2.h>
#include <engine/render/TextureWriter.h>

struct SDL_Renderer;
struct SDL_Texture;
struct hb_font_t;
struct hb_buffer_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;

namespace engine {

class Engine;

// Text in the game's bold display font (League Spartan Bold through fontconfig, DejaVu Sans Bold when
// it is missing), shaped with HarfBuzz and drawn from glyph atlas pages: white glyphs tinted when drawn,
// so neither a colour tween nor a changing number makes a texture. A text is laid out at its own pixel
// size (advances, kerning and baseline as a whole-line rendering has them), while its glyphs are
// rasterised at the nearest size step at or above it and scaled down: text under a scale tween reuses
// a few steps instead of making glyphs for every size it passes. The pages are made when a renderer is
// attached, before play; when they are full the least recently used one is emptied, so neither textures
// nor memory grow with play.
// The font file is read into memory once; each pixel size opens one face on it and the least recently
// used faces close past kFaceCapacity, so a long session holds no more descriptors or faces than that.
class TextRenderer final : public Extension {
 public:
  // One glyph of a laid-out text: where it goes, in pixels from the text's upper left corner (y down),
  // and where it is in its page (texture coordinates 0..1).
  struct Quad {
    float x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
  };
  struct Layout {
    int width = 0;  // of the fill, pixels, as a whole-line rendering measures it
    int height = 0;
    int outlinePx = 0;           // the outline glyphs reach this far beyond the fill's box
    bool scaled = false;         // the glyphs come from a larger size step
    std::vector<Quad> fill;      // empty without a renderer
    std::vector<Quad> outlined;  // the glyphs grown by the outline width; empty without an outline
    std::uint64_t lastUse = 0;
  };

  static constexpr std::size_t kCacheCapacity = 768;  // laid-out texts
  static constexpr std::size_t kFaceCapacity = 24;
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 2;

  explicit TextRenderer(Engine&);
  TextRenderer();
  ~TextRenderer() override;
  static TextRenderer& Of(Engine& engine);
  // Starts the font look-up (a fontconfig scan, slow on a cold start) on a worker thread, so the
  // renderer made later finds it done.
  static void FindFontEarly();

  bool Available() const { return !fontPath_.empty(); }
  const std::string& FontPath() const { return fontPath_; }
  const std::string& FontFamily() const { return fontFamily_; }

  void Attach(SDL_Renderer* renderer);
  // Makes the glyph pages Attach left for later, so play makes none.
  void MakeSparePages();
  // The laid-out text (no glyphs when empty or no font); wrapWidth > 0 breaks lines there and aligns
  // them (0 left, 1 centre, 2 right). The layout stays valid until the next Get: a full atlas empties a
  // page, and every layout with it.
  const Layout& Get(std::string_view text, int sizePx, int outlinePx, int wrapWidth, int wrapAlign = 0);
  Vector2 Measure(std::string_view text, int sizePx, int wrapWidth);
  SDL_Texture* Page(int index) const { return pages_[static_cast<std::size_t>(index)].texture; }
  // Called before a full page is emptied for new glyphs: quads queued but not yet drawn still show it.
  void OnPageReuse(std::function<void()> hook) { onPageReuse_ = std::move(hook); }
  // The size glyphs of a text at sizePx are rasterised at.
  static int SizeStep(int sizePx);

  std::size_t CachedCount() const { return layouts_.size(); }
  std::size_t GlyphCount() const { return glyphs_.size(); }
  std::size_t PageCount() const { return pages_.size(); }
  // Textures made since start: what text costs the renderer.
  std::uint64_t TexturesMade() const { return texturesMade_; }
  std::size_t OpenFaces() const { return faces_.size(); }

 private:
  struct Face {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
    std::uint64_t lastUse = 0;
  };
  // A glyph's bitmap box at a size: left and top from the pen on the baseline, y up.
  struct Box {
    int left = 0, top = 0, width = 0, rows = 0;
  };
  struct AtlasGlyph {
    int page = -1;
    int x = 0, y = 0;  // of the bitmap in the page
    Box box;
  };
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct AtlasPage {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int top = 0;  // first row no shelf uses
    std::uint64_t lastUse = 0;
    TextureWriter writer;  // new glyphs go onto free space, which no held draw reads
  };
  // A glyph placed on a line: its font index and the pen position (whole pixels, y down from the top).
  struct Placed {
    unsigned index = 0;
    int x = 0, y = 0;
  };

  Face* FaceAt(int sizePx);
  const Box* Metrics(Face& face, int sizePx, unsigned index);
  const AtlasGlyph* Glyph(unsigned index, int step, int outlinePx);
  bool Allocate(int w, int h, AtlasGlyph& into);
  bool MakePage();
  void EmptyPage(int page);
  // Shapes one line into placed glyphs; returns its width as a whole-line rendering measures it.
  int ShapeLine(Face& face, int sizePx, std::string_view line, int yTop, int xShift);
  int LineWidth(Face& face, int sizePx, std::string_view line);
  void Build(Layout& layout, std::string_view text, int sizePx, int outlinePx, int wrapWidth, int wrapAlign);
  void EvictLayouts();
  void ReleaseAll();
  static std::uint64_t Key(std::string_view text, int size, int outline, int wrap, int align);

  struct Entry {
    std::string text;
    int size = 0, outline = 0, wrap = 0, align = 0;
    Layout layout;
  };

  std::string fontPath_;
  std::string fontFamily_;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<unsigned char> fontData_;  // the whole file: faces read from memory, not a descriptor each
  FT_Library library_ = nullptr;
  FT_Stroker stroker_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::unordered_map<int, Face> faces_;                   // by pixel size
  std::unordered_map<std::uint64_t, Box> boxes_;          // (size, glyph) -> box, for layout
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;  // (step, outline, glyph) -> atlas place
  std::vector<AtlasPage> pages_;
  std::unordered_multimap<std::uint64_t, Entry> layouts_;
  std::vector<Placed> placed_;
  std::vector<unsigned char> upload_;
  std::function<void()> onPageReuse_;
  Layout empty_;
  std::uint64_t useClock_ = 0;
  std::uint64_t pageClock_ = 0;  // one tick per text drawn: pages used longest ago are emptied first
  std::uint64_t texturesMade_ = 0;
  bool pageFailed_ = false;  // a page could not be made: not tried again until the next Attach
};

}  // namespace engine
