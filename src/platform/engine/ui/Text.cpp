/*
 * Reads a text element's authored settings, works out how much room the string wants, and packs
 * the settings into the style the renderer draws with. Sizes are kept in canvas units and scaled
 * to pixels for measuring and styling, then a measured size is divided back for the layout.
 * Measuring needs an available font and otherwise falls back to an estimate from the glyph count.
 */
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/render/TextRenderer.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

namespace engine {

bool Text::ParseAlignment(const std::string& name, TextAlign& out) {
  // The index found here is cast straight to TextAlign, so the order has to follow that enum;
  // "MiddleCenter" gives 4.
  static constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
  for (int i = 0; i < 9; ++i)
    if (name == kNames[i]) {
      out = static_cast<TextAlign>(i);
      return true;
    }
  return false;
}

void Text::Deserialize(const Fields& f) {
  Graphic::Deserialize(f);
  f.Get("text", text_);
  f.Get("fontSize", fontSize);
  std::string a;
  f.Get("alignment", a);
  // An empty name leaves the alignment as it was.
  if (!a.empty() && !ParseAlignment(a, alignment))
    f.Fail("alignment", "expected UpperLeft ... LowerRight (e.g. MiddleCenter), not \"" + a + "\"");
  f.Get("wrap", wrap);
  f.Get("bestFit", bestFit);
  f.Get("outline", outline);
  f.Get("outlineColor", outlineColor);
  f.Get("outlineWidth", outlineWidth);
  f.Get("shadow", shadow);
  f.Get("shadowColor", shadowColor);
  f.Get("shadowOffset", shadowOffset);
  if (fontSize <= 0.0f) f.Fail("fontSize", "must be above 0");
}

Vector2 Text::PreferredSize() const {
  if (text_.empty()) return {0.0f, fontSize};
  const RectTransform* rt = rectTransform();
  const Canvas* c = rt ? rt->canvas() : nullptr;
  const float scale = c ? c->ScaleFactor() : 1.0f;
  TextRenderer& tr = TextRenderer::Of(engine());
  if (tr.Available()) {
    // Measured at the pixel size it is drawn at, so the layout matches the picture.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const int wrapPx = wrap && rt ? static_cast<int>(rt->rect().width * scale) : 0;
    const Vector2 m = tr.Measure(text_, px, wrapPx);
    return m / scale;
  }
  // No font on this machine: a bold display face runs about 0.6 em per glyph.
  int glyphs = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte letter counts once.
  // Five glyphs at fontSize 40 give 120 by 48.
  for (unsigned char ch : text_)
    if ((ch & 0xC0) != 0x80) ++glyphs;
  return {0.6f * fontSize * static_cast<float>(glyphs), 1.2f * fontSize};
}

TextStyle Text::Style(float pixelsPerUnit) const {
  TextStyle s;
  s.fontSize = fontSize * pixelsPerUnit;
  s.align = alignment;
  s.wrap = wrap;
  s.shrinkToFit = bestFit;
  if (outline) {
    // An outline that is on keeps at least one pixel: width 4 at 0.1 pixels per unit gives 1, not
    // 0.4.
    s.outlineWidth = std::max(1.0f, outlineWidth * pixelsPerUnit);
    s.outlineColor = outlineColor;
  }
  s.shadow = shadow;
  s.shadowColor = shadowColor;
  s.shadowOffset = shadowOffset * pixelsPerUnit;
  return s;
}

}  // namespace engine
