/*
 * Finds a bold font, keeps its bytes in memory and turns strings into cached SDL textures. Get is
 * the main path: it looks in the line cache, and on a miss asks Font for a face, renders the fill
 * and any outline, and stores the result. Attach must supply a renderer before Get can return
 * textures. One counter, useClock_, stamps both lines and faces, and the lowest stamps are evicted
 * first.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The file of the best match for a fontconfig pattern, if its family is the one asked for.
bool FindFont(FcConfig* config, const char* pattern, const char* family, std::string& path,
              std::string& foundFamily) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  // Both substitution steps have to run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  FcChar8* fam = nullptr;
  bool ok = false;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(fam)) == family) {
    // The strings belong to the match pattern, so the path is copied before the pattern is
    // destroyed.
    path = reinterpret_cast<const char*>(file);
    foundFamily = family;
    ok = true;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

TextRenderer::TextRenderer(Engine&) : TextRenderer() {}

TextRenderer::TextRenderer() {
  cache_.reserve(kCacheCapacity * 2);
  if (TTF_Init() != 0) {
    Log::Errorf("text: cannot start SDL2_ttf: {}; no text will be drawn", TTF_GetError());
    return;
  }
  // Set only after a successful start, so that the destructor calls TTF_Quit only to balance it.
  ttfStarted_ = true;
  // A configuration of our own, released after the look-up: fontconfig's global one lives until exit.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!FindFont(config, "League Spartan:style=Bold", "League Spartan", fontPath_, fontFamily_) &&
      !FindFont(config, "DejaVu Sans:style=Bold", "DejaVu Sans", fontPath_, fontFamily_))
    Log::Error("text: neither League Spartan Bold nor DejaVu Sans Bold is installed; no text will be drawn");
  if (config) FcConfigDestroy(config);
  if (!fontPath_.empty()) {
    std::ifstream in(fontPath_, std::ios::binary);
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty()) {
      Log::Errorf("{}: cannot read the font; no text will be drawn", fontPath_);
      // An empty path is what Available and Font take to mean "no font", so clearing it turns text
      // off.
      fontPath_.clear();
    }
  }
}

TextRenderer::~TextRenderer() {
  // Textures and faces go before TTF_Quit. SDL frees a renderer's textures along with it, so the
  // renderer must still exist here or have been detached with Attach(nullptr).
  ReleaseAll();
  for (auto& [size, face] : fonts_) TTF_CloseFont(face.font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

TextRenderer& TextRenderer::Of(Engine& engine) {
  return engine.Extension<TextRenderer>();
}

// Textures belong to the renderer that made them, so a change drops every cached line. Faces do
// not depend on it and stay open.
void TextRenderer::Attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  ReleaseAll();
  renderer_ = renderer;
}

void TextRenderer::ReleaseAll() {
  for (auto& [key, e] : cache_) {
    if (e.line.fill) SDL_DestroyTexture(e.line.fill);
    if (e.line.outline) SDL_DestroyTexture(e.line.outline);
  }
  cache_.clear();
}

// The face stays owned by fonts_, and a later call for another size may close it, so callers
// should not keep the pointer.
TTF_Font* TextRenderer::Font(int sizePx) {
  if (fontPath_.empty()) return nullptr;
  if (auto it = fonts_.find(sizePx); it != fonts_.end()) {
    it->second.lastUse = ++useClock_;
    return it->second.font;
  }
  // Making room before the insertion keeps the map within kFaceCapacity.
  if (fonts_.size() >= kFaceCapacity) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  // SDL reads straight from fontData_ without copying, so the vector must not change while a face
  // is open. The 1 passed below makes SDL_ttf free the RWops, even when opening fails.
  SDL_RWops* data = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
  TTF_Font* font = data ? TTF_OpenFontRW(data, 1, sizePx) : nullptr;
  if (!font) {
    Log::Errorf("{}: cannot open the font at {} px: {}", fontPath_, sizePx, TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(sizePx, Face{font, ++useClock_});
  return font;
}

// Only a hash, so different requests may share a key; Get settles that by comparing the full
// fields.
std::uint64_t TextRenderer::Key(std::string_view text, int size, int outline, int wrap, int align) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(size));
  mix(static_cast<std::uint64_t>(outline));
  mix(static_cast<std::uint64_t>(wrap));
  mix(static_cast<std::uint64_t>(align));
  return h;
}

void TextRenderer::Evict() {
  // Drop the least recently used quarter in one go, so a full cache is not scanned on every miss.
  std::vector<std::uint64_t> uses;
  uses.reserve(cache_.size());
  for (auto& [key, e] : cache_) uses.push_back(e.lastUse);
  // Needs a non-empty cache. With 768 lines the index is 192, and as stamps are unique, the <=
  // test below drops 193 lines and keeps 575.
  auto nth = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4);
  std::nth_element(uses.begin(), nth, uses.end());
  const std::uint64_t cutoff = *nth;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.lastUse <= cutoff) {
      if (it->second.line.fill) SDL_DestroyTexture(it->second.line.fill);
      if (it->second.line.outline) SDL_DestroyTexture(it->second.line.outline);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

const TextRenderer::Line& TextRenderer::Get(std::string_view text, int sizePx, int outlinePx, int wrapWidth,
                                            int wrapAlign) {
  if (text.empty() || sizePx <= 0 || !renderer_) return empty_;
  // Normalising before the key is made lets equal requests share an entry: outlines -3 and 0
  // match, and alignment is ignored when nothing wraps.
  sizePx = std::min(sizePx, 1024);
  outlinePx = std::clamp(outlinePx, 0, 64);
  wrapWidth = std::max(wrapWidth, 0);
  wrapAlign = wrapWidth > 0 ? std::clamp(wrapAlign, 0, 2) : 0;
  const std::uint64_t key = Key(text, sizePx, outlinePx, wrapWidth, wrapAlign);
  auto [first, last] = cache_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    Entry& e = it->second;
    if (e.size == sizePx && e.outline == outlinePx && e.wrap == wrapWidth && e.align == wrapAlign &&
        e.text == text) {
      e.lastUse = ++useClock_;
      return e.line;
    }
  }
  TTF_Font* font = Font(sizePx);
  if (!font) return empty_;
  if (cache_.size() >= kCacheCapacity) Evict();

  Entry e;
  // SDL_ttf needs a terminated string, which a string_view does not promise; this copy also serves
  // the comparison on later look-ups.
  e.text.assign(text);
  e.size = sizePx;
  e.outline = outlinePx;
  e.wrap = wrapWidth;
  e.align = wrapAlign;
  e.lastUse = ++useClock_;
  const SDL_Color white{255, 255, 255, 255};
  auto render = [&](TTF_Font* f) -> SDL_Surface* {
    if (wrapWidth > 0)
      TTF_SetFontWrappedAlign(f, wrapAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                 : wrapAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_LEFT);
    return wrapWidth > 0
               ? TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), white, static_cast<Uint32>(wrapWidth))
               : TTF_RenderUTF8_Blended(f, e.text.c_str(), white);
  };
  // A failed rendering leaves a null fill and zero size, yet is cached like the rest, so it is not
  // retried until the entry goes.
  if (SDL_Surface* s = render(font)) {
    e.line.fill = SDL_CreateTextureFromSurface(renderer_, s);
    e.line.width = s->w;
    e.line.height = s->h;
    SDL_FreeSurface(s);
  }
  if (outlinePx > 0) {
    // The same face, grown by the outline for this one rendering.
    TTF_SetFontOutline(font, outlinePx);
    if (SDL_Surface* s = render(font)) {
      e.line.outline = SDL_CreateTextureFromSurface(renderer_, s);
      e.line.outlinePx = outlinePx;
      SDL_FreeSurface(s);
    }
    // The face is shared by all text of this size, so a leftover outline would thicken later fills
    // and distort measurements.
    TTF_SetFontOutline(font, 0);
  }
  for (SDL_Texture* t : {e.line.fill, e.line.outline})
    if (t) {
      ++texturesMade_;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // always drawn pixel for pixel
    }
  auto it = cache_.emplace(key, std::move(e));
  // Rehashing does not move map elements, so the reference holds until Evict or ReleaseAll removes
  // the entry.
  return it->second.line;
}

Vector2 TextRenderer::Measure(std::string_view text, int sizePx, int wrapWidth) {
  if (text.empty() || sizePx <= 0) return {};
  if (renderer_) {
    // Measuring through Get renders the line, so drawing the same text without an outline,
    // left-aligned, finds it cached.
    const Line& line = Get(text, sizePx, 0, wrapWidth);
    return {static_cast<float>(line.width), static_cast<float>(line.height)};
  }
  TTF_Font* font = Font(std::min(sizePx, 1024));
  if (!font) return {};
  std::string s(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
