/*
 * Turns strings into cached lists of textured quads. Get looks a text up by its normalised
 * parameters; on a miss Build shapes and wraps it with ShapeLine, then asks Glyph for each bitmap,
 * which Allocate places on a page. Two clocks drive the reuse: useClock_ orders faces and layouts,
 * pageClock_ orders pages and protects those of the text in hand. Quads and atlas glyphs hold page
 * indices, so emptying or releasing a page must also drop the entries that refer to it. Without a
 * renderer, texts can still be measured but get no quads.
 */
#include <SDL.h>
#include <ft2build.h>

#include <engine/render/TextRenderer.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>

#include <engine/core/Background.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/render/FontLocator.h>

namespace engine {

namespace {

constexpr std::uint32_t kClear = 0x00FFFFFFu;  // white at no coverage: scaled edges do not darken

// FreeType and HarfBuzz positions are in 1/64 pixel. The mask rounds towards minus infinity before
// the division, which alone would round towards zero: -1 becomes -64, then -1.
int Floor26(long v) {
  return static_cast<int>((v & -64) / 64);
}
// Adding 63 first makes the mask round up: 65 becomes 128, then 2, while 64 stays 1.
int Ceil26(long v) {
  return static_cast<int>(((v + 63) & -64) / 64);
}

std::mutex earlyLookupMutex;
std::future<FontLocator::Match> earlyLookup;

bool IsDelimiter(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length comes from the lead byte alone. A stray continuation or invalid byte counts as one,
// so a walk over malformed text still moves forward.
std::size_t Utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

}  // namespace

TextRenderer::TextRenderer(Engine&) : TextRenderer() {}

TextRenderer::TextRenderer() {
  layouts_.reserve(kCacheCapacity * 2);
  // On failure fontPath_ stays empty, so Available() is false and Get hands out the empty layout;
  // the null stroker and buffer are skipped by the destructor.
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    Log::Error("text: cannot start FreeType; no text will be drawn");
    return;
  }
  FT_Stroker_New(library_, &stroker_);
  buffer_ = hb_buffer_create();
  std::future<FontLocator::Match> early;
  {
    // Taken out under the lock but waited for after it, so a slow scan does not hold up another
    // caller of FindFontEarly. Moving it leaves the shared future invalid, and a renderer made
    // later looks the font up itself unless a new search was started.
    std::lock_guard lock(earlyLookupMutex);
    early = std::move(earlyLookup);
  }
  FontLocator::Match font = early.valid() ? early.get() : FontLocator::Locate();
  fontPath_ = std::move(font.path);
  fontFamily_ = std::move(font.family);
  if (fontPath_.empty())
    Log::Error("text: neither League Spartan Bold nor DejaVu Sans Bold is installed; no text will be drawn");
  if (!fontPath_.empty()) {
    // FreeType does not copy a memory font, so these bytes must stay unchanged and in place for as
    // long as a face is open.
    std::ifstream in(fontPath_, std::ios::binary);
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty()) {
      Log::Errorf("{}: cannot read the font; no text will be drawn", fontPath_);
      fontPath_.clear();
    }
  }
}

void TextRenderer::FindFontEarly() {
  std::lock_guard lock(earlyLookupMutex);
  // A search already started and not yet collected is kept, so repeated calls cost nothing.
  if (!earlyLookup.valid()) earlyLookup = Background::Run(FontLocator::Locate);
}

// Dependents go first: each HarfBuzz font before the face it borrows, and the faces and the
// stroker before the library that made them.
TextRenderer::~TextRenderer() {
  ReleaseAll();
  for (auto& [size, face] : faces_) {
    hb_font_destroy(face.shaper);
    FT_Done_Face(face.face);
  }
  faces_.clear();
  if (buffer_) hb_buffer_destroy(buffer_);
  if (stroker_) FT_Stroker_Done(stroker_);
  if (library_) FT_Done_FreeType(library_);
}

TextRenderer& TextRenderer::Of(Engine& engine) {
  return engine.Installed<TextRenderer>();
}

void TextRenderer::Attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  // Also drops layouts built while no renderer was attached; they have sizes but no quads and
  // would otherwise be returned as they are. Faces and glyph boxes do not depend on the renderer
  // and stay.
  ReleaseAll();
  renderer_ = renderer;
  pageFailed_ = false;
  if (!renderer_ || !Available()) return;
  // One page now for the first frame; the rest before play (MakeSparePages), or when the first fills.
  pages_.reserve(kMaxPages);
  MakePage();
}

// Stops at the page limit or at the first page that cannot be made, since MakePage then returns
// false.
void TextRenderer::MakeSparePages() {
  while (renderer_ && Available() && static_cast<int>(pages_.size()) < kMaxPages && MakePage()) {
  }
}

bool TextRenderer::MakePage() {
  if (pageFailed_) return false;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
  if (!t) {
    Log::Errorf("text: cannot make a glyph page: {}", SDL_GetError());
    pageFailed_ = true;
    return false;
  }
  ++texturesMade_;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // glyphs of a larger step are drawn shrunk
  // A new texture's contents are undefined, so it is cleared in 16 bands of 64 rows: the buffer
  // takes 256 KiB where a whole page would need 4 MiB.
  const std::vector<std::uint32_t> clear(static_cast<std::size_t>(kPageSize) * 64, kClear);
  for (int y = 0; y < kPageSize; y += 64) {
    const SDL_Rect band{0, y, kPageSize, 64};
    SDL_UpdateTexture(t, &band, clear.data(), kPageSize * 4);
  }
  pages_.push_back({t, {}, 0, 0, TextureWriter(renderer_, t)});
  return true;
}

// Glyphs and layouts name pages by index, so they cannot outlive the pages.
void TextRenderer::ReleaseAll() {
  for (AtlasPage& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
  glyphs_.clear();
  layouts_.clear();
}

int TextRenderer::SizeStep(int sizePx) {
  // Every size up to 32, then steps of at most about 5 %, so a glyph is never shrunk by more.
  if (sizePx <= 32) return std::max(sizePx, 1);
  // The step doubles with each doubling of the size: 2 up to 64, 4 up to 128, 8 up to 256. Size
  // 101 gets step 4 and rounds up to 104.
  int step = 2;
  for (int limit = 64; sizePx > limit && step < 64; limit *= 2) step *= 2;
  return std::min((sizePx + step - 1) / step * step, 1024);
}

// Returns the face for a pixel size, opening it when needed, or null when there is no font or it
// cannot be opened. The pointer holds until a later call evicts that face.
TextRenderer::Face* TextRenderer::FaceAt(int sizePx) {
  if (fontPath_.empty() || !library_) return nullptr;
  if (auto it = faces_.find(sizePx); it != faces_.end()) {
    it->second.lastUse = ++useClock_;
    return &it->second;
  }
  // Room is made before the new face opens, so no more than kFaceCapacity are open at once.
  if (faces_.size() >= kFaceCapacity) {
    auto oldest = std::min_element(faces_.begin(), faces_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    hb_font_destroy(oldest->second.shaper);
    FT_Done_Face(oldest->second.face);
    faces_.erase(oldest);
  }
  Face f;
  // The size is given in 1/64 point; with the resolution left at 0 FreeType assumes 72 dpi, where
  // a point is a pixel.
  if (FT_New_Memory_Face(library_, fontData_.data(), static_cast<FT_Long>(fontData_.size()), 0, &f.face) !=
          0 ||
      FT_Set_Char_Size(f.face, 0, sizePx * 64, 0, 0) != 0) {
    if (f.face) FT_Done_Face(f.face);
    Log::Errorf("{}: cannot open the font at {} px", fontPath_, sizePx);
    return nullptr;
  }
  FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
  // The shaper borrows the face without taking a reference, so it has to be destroyed before the
  // face wherever a face is closed.
  f.shaper = hb_ft_font_create(f.face, nullptr);
  hb_ft_font_set_load_flags(f.shaper, FT_LOAD_DEFAULT);  // hinted advances, as the glyphs are drawn
  // y_scale turns font units into 1/64 pixels. The descender is normally negative, so subtracting
  // it adds the depth below the baseline.
  const FT_Fixed scale = f.face->size->metrics.y_scale;
  f.ascent = Ceil26(FT_MulFix(f.face->ascender, scale));
  f.height = Ceil26(FT_MulFix(f.face->ascender - f.face->descender, scale));
  f.lineSkip = Ceil26(FT_MulFix(f.face->height, scale));
  f.lastUse = ++useClock_;
  return &faces_.emplace(sizePx, f).first->second;
}

// Finds a glyph's pixel box from its outline without rasterising it, so a text can be measured
// without touching the atlas. The pointer may go stale at the next call, which can clear the map.
const TextRenderer::Box* TextRenderer::Metrics(Face& face, int sizePx, unsigned index) {
  const std::uint64_t key = (static_cast<std::uint64_t>(sizePx) << 32) | index;
  if (auto it = boxes_.find(key); it != boxes_.end()) return &it->second;
  if (FT_Load_Glyph(face.face, index, FT_LOAD_DEFAULT) != 0) return nullptr;
  // The box the rasteriser gives the bitmap: the outline's extent rounded out to whole pixels.
  FT_BBox cb{};
  FT_Outline_Get_CBox(&face.face->glyph->outline, &cb);
  Box b;
  b.left = Floor26(cb.xMin);
  b.top = Ceil26(cb.yMax);
  b.width = Ceil26(cb.xMax) - b.left;
  b.rows = b.top - Floor26(cb.yMin);
  if (boxes_.size() >= 8192) boxes_.clear();  // a few sizes' worth; cheap to find again
  return &boxes_.emplace(key, b).first->second;
}

// Forgets what the page held but leaves its pixels; new glyphs overwrite them along with their own
// clear border. All layouts go, not just those that used this page.
void TextRenderer::EmptyPage(int page) {
  for (auto it = glyphs_.begin(); it != glyphs_.end();)
    it = it->second.page == page ? glyphs_.erase(it) : std::next(it);
  AtlasPage& p = pages_[static_cast<std::size_t>(page)];
  p.shelves.clear();
  p.top = 0;
  // Laid-out texts point into the page.
  layouts_.clear();
}

// Finds room for a w x h block: an existing shelf or a new one on the present pages, then a new
// page, then a page emptied for it. False when the block exceeds a page or the current text needs
// all of them.
bool TextRenderer::Allocate(int w, int h, AtlasGlyph& into) {
  if (w > kPageSize || h > kPageSize) return false;
  auto place = [&](int index) {
    AtlasPage& p = pages_[static_cast<std::size_t>(index)];
    // A shelf 40 high takes blocks 30 to 40 high.
    for (Shelf& s : p.shelves)
      // A shelf takes glyphs up to its height and not much shorter, so rows are not wasted.
      if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= kPageSize) {
        into = {index, s.x, s.y, {}};
        s.x += w;
        return true;
      }
    // Shelves are stacked downwards and never resized; the block that opens one fixes its height.
    if (p.top + h > kPageSize) return false;
    p.shelves.push_back({p.top, h, w});
    into = {index, 0, p.top, {}};
    p.top += h;
    return true;
  };
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    if (place(i)) return true;
  if (static_cast<int>(pages_.size()) < kMaxPages && MakePage())
    return place(static_cast<int>(pages_.size()) - 1);
  // All pages full: empty the one used longest ago, unless the text being laid out uses it.
  auto oldest = std::min_element(pages_.begin(), pages_.end(), [](const AtlasPage& a, const AtlasPage& b) {
    return a.lastUse < b.lastUse;
  });
  // The oldest page carrying the current tick means that all pages do, and emptying one would
  // spoil quads already made for this text.
  if (oldest == pages_.end() || oldest->lastUse == pageClock_) return false;
  const int index = static_cast<int>(oldest - pages_.begin());
  // The hook comes before the flush, so quads the owner still holds can be handed to SDL and then
  // go out with the rest.
  if (onPageReuse_) onPageReuse_();
  // Draws held for the driver still read the page's old glyphs: they go first.
  SDL_RenderFlush(renderer_);
  Log::Infof("text: glyph page {} emptied for new glyphs", index + 1);
  EmptyPage(index);
  return place(index);
}

const TextRenderer::AtlasGlyph* TextRenderer::Glyph(unsigned index, int step, int outlinePx) {
  // The index takes the low 32 bits, the outline the next 8 and the step the rest. Get limits
  // outlines to 64 and the scaling to the step adds only a few pixels, so the outline stays within
  // its 8 bits.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(step) << 40) | (static_cast<std::uint64_t>(outlinePx) << 32) | index;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    // A cached glyph counts as use of its page too, or the page could be emptied while this text
    // is being laid out.
    if (it->second.page >= 0) pages_[static_cast<std::size_t>(it->second.page)].lastUse = pageClock_;
    return &it->second;
  }
  Face* face = FaceAt(step);
  if (!face || FT_Load_Glyph(face->face, index, FT_LOAD_DEFAULT) != 0) return nullptr;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->face->glyph, &glyph) != 0) return nullptr;
  if (outlinePx > 0) {
    // The radius is in 1/64 pixel. The stroke runs along both sides of the contour, so the glyph
    // grows by outlinePx on each side.
    FT_Stroker_Set(stroker_, outlinePx * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, stroker_, 1);
  }
  // The last argument lets FreeType free the outline glyph once it is converted; on failure it is
  // still ours to free.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bm = bitmap->bitmap;
  AtlasGlyph g;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // A clear pixel around each glyph keeps its neighbours out of its scaled edges.
  if (w > 0 && h > 0 && Allocate(w + 2, h + 2, g)) {
    upload_.assign(static_cast<std::size_t>((w + 2) * (h + 2)) * 4, 0);
    auto* px = reinterpret_cast<std::uint32_t*>(upload_.data());
    std::fill(px, px + (w + 2) * (h + 2), kClear);
    for (int y = 0; y < h; ++y) {
      // Rows are pitch bytes apart, which need not equal the width. Coverage becomes the alpha of
      // a white pixel: 128 gives 0x80FFFFFF.
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < w; ++x)
        px[(y + 1) * (w + 2) + x + 1] = (static_cast<std::uint32_t>(row[x]) << 24) | 0xFFFFFFu;
    }
    const SDL_Rect r{g.x, g.y, w + 2, h + 2};
    pages_[static_cast<std::size_t>(g.page)].writer.Write(r, px, (w + 2) * 4);
    pages_[static_cast<std::size_t>(g.page)].lastUse = pageClock_;
    // From here the position is that of the bitmap itself, inside its clear border.
    g.x += 1;
    g.y += 1;
  } else {
    g.page = -1;  // nothing to draw (a space), or no room
  }
  g.box = {bitmap->left, bitmap->top, w, h};
  FT_Done_Glyph(glyph);
  // Glyphs without a page are stored as well, so a space is not loaded again for each text.
  return &glyphs_.emplace(key, g).first->second;
}

// Appends the line's glyphs to placed_, so successive calls build up a whole text. After shaping,
// codepoint holds the font's glyph index, no longer a character.
int TextRenderer::ShapeLine(Face& face, int sizePx, std::string_view line, int yTop, int xShift) {
  hb_buffer_clear_contents(buffer_);
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
  hb_buffer_add_utf8(buffer_, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(face.shaper, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  const std::size_t first = placed_.size();
  long pen = 0;
  int minX = 0, maxX = 0;
  for (unsigned i = 0; i < count; ++i) {
    // The pen keeps its fraction and only the placed position is floored, so rounding does not add
    // up along the line.
    const int x = Floor26(pen + pos[i].x_offset);
    pen += pos[i].x_advance;
    if (const Box* b = Metrics(face, sizePx, info[i].codepoint)) {
      minX = std::min(minX, x + b->left);
      maxX = std::max(maxX, x + b->left + b->width);
    }
    placed_.push_back({info[i].codepoint, x, yTop});
  }
  maxX = std::max(maxX, Floor26(pen));  // a trailing space counts
  // minX starts at 0, so it is negative only when a glyph reaches left of the origin. With a first
  // glyph at -2 the whole line moves 2 pixels right and its width grows by 2.
  for (std::size_t i = first; i < placed_.size(); ++i) placed_[i].x += xShift - minX;
  return maxX - minX;
}

// Measures by shaping for real, then cuts placed_ back to where it was.
int TextRenderer::LineWidth(Face& face, int sizePx, std::string_view line) {
  const std::size_t mark = placed_.size();
  const int w = ShapeLine(face, sizePx, line, 0, 0);
  placed_.resize(mark);
  return w;
}

// Fills in the layout in two stages: the size and glyph positions at the exact pixel size, then
// the quads from atlas glyphs at the size step.
void TextRenderer::Build(Layout& layout, std::string_view text, int sizePx, int outlinePx, int wrapWidth,
                         int wrapAlign) {
  Face* face = FaceAt(sizePx);
  if (!face) return;
  const int ascent = face->ascent, height = face->height, lineSkip = face->lineSkip;
  placed_.clear();
  if (wrapWidth <= 0) {
    layout.width = ShapeLine(*face, sizePx, text, 0, 0);
    layout.height = height;
  } else {
    // Lines break at a newline, else after the last space before the text outgrows the width (inside a
    // word when there is none); the space a line breaks at is dropped.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::string_view rest = text.substr(at);
      // The longest run of whole characters narrower than the width (at least one).
      std::size_t fit = Utf8Length(static_cast<unsigned char>(rest[0]));
      while (fit < rest.size()) {
        const std::size_t more =
            std::min(rest.size(), fit + Utf8Length(static_cast<unsigned char>(rest[fit])));
        if (LineWidth(*face, sizePx, rest.substr(0, more)) >= wrapWidth) break;
        fit = more;
      }
      // By default the line ends where the fitting run does, which splits a word. A newline inside
      // the run takes precedence over any space.
      std::size_t end = fit, next = fit;
      bool newline = false;
      std::size_t lastBreak = std::string_view::npos;
      for (std::size_t i = 0; i < fit && !newline; ++i) {
        newline = rest[i] == '\n' || rest[i] == '\r';
        if (newline)
          end = i, next = i + 1;
        else if (IsDelimiter(rest[i]))
          lastBreak = i;
      }
      // The run may end just before a space. If "hello" fits but "hello " does not, the line
      // breaks at that space and keeps the whole word.
      if (!newline && fit < rest.size() && IsDelimiter(rest[fit])) lastBreak = fit;
      // No break is sought when the rest of the text fits. Since next is at least lastBreak + 1,
      // each round consumes something even when the line is empty.
      if (!newline && lastBreak != std::string_view::npos && next < rest.size()) {
        end = lastBreak;
        next = lastBreak + 1;
      }
      lines.push_back(rest.substr(0, end));
      at += next;
    }
    std::vector<int> widths;
    int widest = 0;
    for (std::string_view line : lines) {
      widths.push_back(LineWidth(*face, sizePx, line));
      widest = std::max(widest, widths.back());
    }
    // Wrapped text takes the full wrap width, so centre and right alignment refer to that; a
    // single line keeps its own width and gets no shift.
    layout.width = lines.size() > 1 ? std::max(wrapWidth, 1) : widest;
    // With height 40, line skip 37 and three lines this gives 40 + 74 = 114.
    layout.height = std::max(height, lineSkip) + lineSkip * static_cast<int>(lines.size() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int shift = wrapAlign == 2   ? layout.width - widths[i]
                        : wrapAlign == 1 ? (layout.width - widths[i]) / 2
                                         : 0;
      ShapeLine(*face, sizePx, lines[i], static_cast<int>(i) * lineSkip, shift);
    }
  }
  layout.outlinePx = outlinePx;
  // Measuring needs nothing further; quads need pages, which need a renderer.
  if (!renderer_) return;
  // The glyphs come from the size step at or above, shrunk to this size; the outline with them.
  const int step = SizeStep(sizePx);
  const float k = static_cast<float>(sizePx) / static_cast<float>(step);
  layout.scaled = step != sizePx;
  // The outline is enlarged to match the step so that shrinking brings it back: 20 pixels at size
  // 65 (step 68) are stroked as 21.
  const int stepOutline = step == sizePx
                              ? outlinePx
                              : std::max(1, static_cast<int>(std::lround(static_cast<float>(outlinePx) / k)));
  ++pageClock_;  // pages this text uses are not emptied while it is laid out
  for (int pass = 0; pass < (outlinePx > 0 ? 2 : 1); ++pass) {
    std::vector<Quad>& quads = pass == 0 ? layout.fill : layout.outlined;
    // Both passes use the same positions, so the outline stays centred behind the fill. Box tops
    // count up from the baseline, which lies ascent pixels below the line's top, hence the
    // subtraction.
    for (const Placed& p : placed_) {
      const AtlasGlyph* g = Glyph(p.index, step, pass == 0 ? 0 : stepOutline);
      if (!g || g->page < 0) continue;
      constexpr float inv = 1.0f / static_cast<float>(kPageSize);
      quads.push_back({static_cast<float>(p.x) + static_cast<float>(g->box.left) * k,
                       static_cast<float>(p.y + ascent) - static_cast<float>(g->box.top) * k,
                       static_cast<float>(g->box.width) * k, static_cast<float>(g->box.rows) * k,
                       static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv,
                       static_cast<float>(g->x + g->box.width) * inv,
                       static_cast<float>(g->y + g->box.rows) * inv, g->page});
    }
  }
}

// Different texts may share a key, so a match must still be confirmed field by field, as Get does.
std::uint64_t TextRenderer::Key(std::string_view text, int size, int outline, int wrap, int align) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(size));
  mix(static_cast<std::uint64_t>(outline));
  mix(static_cast<std::uint64_t>(wrap));
  mix(static_cast<std::uint64_t>(align));
  return h;
}

void TextRenderer::EvictLayouts() {
  // Drop the least recently used quarter in one go, so a full cache is not scanned on every miss.
  std::vector<std::uint64_t> uses;
  uses.reserve(layouts_.size());
  for (auto& [key, e] : layouts_) uses.push_back(e.layout.lastUse);
  // Needs a non-empty cache, which the capacity check in Get ensures. Use ticks are unique, so
  // with 768 layouts the cutoff is the 193rd oldest and 193 are erased.
  auto nth = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4);
  std::nth_element(uses.begin(), nth, uses.end());
  const std::uint64_t cutoff = *nth;
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = it->second.layout.lastUse <= cutoff ? layouts_.erase(it) : std::next(it);
}

const TextRenderer::Layout& TextRenderer::Get(std::string_view text, int sizePx, int outlinePx, int wrapWidth,
                                              int wrapAlign) {
  if (text.empty() || sizePx <= 0 || !Available()) return empty_;
  // Values are brought into range before the key is made, so requests that would look the same
  // share one entry; alignment without wrapping becomes 0.
  sizePx = std::min(sizePx, 1024);
  outlinePx = std::clamp(outlinePx, 0, 64);
  wrapWidth = std::max(wrapWidth, 0);
  wrapAlign = wrapWidth > 0 ? std::clamp(wrapAlign, 0, 2) : 0;
  const std::uint64_t key = Key(text, sizePx, outlinePx, wrapWidth, wrapAlign);
  auto [first, last] = layouts_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    Entry& e = it->second;
    if (e.size == sizePx && e.outline == outlinePx && e.wrap == wrapWidth && e.align == wrapAlign &&
        e.text == text) {
      e.layout.lastUse = ++useClock_;
      // A new tick marks this text's pages as the latest used, so the other pages are emptied
      // before them.
      ++pageClock_;
      for (const auto* quads : {&e.layout.fill, &e.layout.outlined})
        for (const Quad& q : *quads) pages_[static_cast<std::size_t>(q.page)].lastUse = pageClock_;
      return e.layout;
    }
  }
  if (layouts_.size() >= kCacheCapacity) EvictLayouts();
  // Built outside the map, because Build may empty a page and that clears layouts_.
  Entry e;
  e.text.assign(text);
  e.size = sizePx;
  e.outline = outlinePx;
  e.wrap = wrapWidth;
  e.align = wrapAlign;
  Build(e.layout, e.text, sizePx, outlinePx, wrapWidth, wrapAlign);
  e.layout.lastUse = ++useClock_;
  return layouts_.emplace(key, std::move(e))->second.layout;
}

Vector2 TextRenderer::Measure(std::string_view text, int sizePx, int wrapWidth) {
  // This is an ordinary Get with no outline: it may rasterise glyphs, and it ends the validity of
  // a layout reference obtained earlier.
  const Layout& l = Get(text, sizePx, 0, wrapWidth);
  return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

}  // namespace engine
