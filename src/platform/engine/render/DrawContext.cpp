#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <engine/core/Mathf.h>
#include <engine/core/Transform.h>
#include <engine/render/Camera.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpriteBatch.h>
#include <engine/render/TextRenderer.h>

namespace engine {

namespace {

SDL_Color ToSdl(Color c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// Where a sprite's texels lie in its texture (its own or a page), in texture fractions.
float PageU(const Sprite& s, float texels) {
  return (static_cast<float>(s.pageX) + texels) / static_cast<float>(s.pageWidth);
}
float PageV(const Sprite& s, float texels) {
  return (static_cast<float>(s.pageY) + texels) / static_cast<float>(s.pageHeight);
}

// Opaque art fully opaque (the skylines) skips blending, the largest cost of a software GPU.
bool Blended(const Sprite& s, Color c) {
  return !(s.opaque && c.a >= 1.0f);
}

bool Software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SpriteBatch::Key SpriteKey(const Sprite& s, bool blended) {
  return {s.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE,
          s.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest};
}

// Half a pixel is how far a texture's whole-pixel size rounds from the size it is drawn at (and a
// little more for the float error of a world size times the camera's scale: 21.33 x 50 is 1066.5).
bool PixelForPixel(const SDL_FRect& d, int w, int h) {
  constexpr float kRounding = 0.5f + 1e-3f;
  return std::fabs(d.w - static_cast<float>(w)) <= kRounding &&
         std::fabs(d.h - static_cast<float>(h)) <= kRounding;
}

// A straight copy with nearest sampling goes on whole pixels, where it is exact.
SDL_FRect OnWholePixels(const SDL_FRect& d, int w, int h) {
  return {std::round(d.x), std::round(d.y), static_cast<float>(w), static_cast<float>(h)};
}

Vector2 RotateAbout(Vector2 p, Vector2 pivot, float cs, float sn) {
  const Vector2 d = p - pivot;
  return {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
}

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, SpriteAtlas& atlas, TextRenderer& text)
    : renderer_(renderer),
      batch_(std::make_unique<SpriteBatch>(renderer, Software(renderer))),
      atlas_(atlas),
      text_(text) {
  clips_.reserve(16);
  // Glyphs queued from a page must reach the target before the page takes other glyphs.
  text_.OnPageReuse([this] { batch_->Flush(); });
}

DrawContext::~DrawContext() {
  text_.OnPageReuse(nullptr);
}

void DrawContext::BeginFrame(const Rect& viewport, const Camera* camera) {
  batch_->Flush();
  viewport_ = viewport;
  camera_ = camera;
  clips_.clear();
  covers_.clear();
  batch_->ResetDraws();
  pixelsFilled_ = 0;
  clip_ = {0.0f, 0.0f, viewport.width, viewport.height};
  ApplyClip();
}

void DrawContext::Flush() {
  batch_->Flush();
}

int DrawContext::DrawCalls() const {
  return batch_->Draws();
}

void DrawContext::ApplyClip() {
  batch_->Flush();
  // The view itself is the outermost clip, so nothing spills into the letterbox.
  const SDL_Rect r{static_cast<int>(std::floor(ToTargetX(clip_.x))),
                   static_cast<int>(std::floor(ToTargetY(clip_.yMax()))),
                   static_cast<int>(std::ceil(clip_.width)), static_cast<int>(std::ceil(clip_.height))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawContext::PushClip(const Rect& rect) {
  clips_.push_back(clip_);
  clip_ = Rect::Intersect(clip_, rect);
  ApplyClip();
}

void DrawContext::PopClip() {
  if (clips_.empty()) return;
  clip_ = clips_.back();
  clips_.pop_back();
  ApplyClip();
}

void DrawContext::Count(float x, float y, float w, float h, bool blended) {
  // Only what lands inside the clip is filled: the rest is cut away before any pixel is touched.
  const float left = std::max(x, ToTargetX(clip_.x)), top = std::max(y, ToTargetY(clip_.yMax()));
  const float right = std::min(x + w, ToTargetX(clip_.xMax())), bottom = std::min(y + h, ToTargetY(clip_.y));
  if (right <= left || bottom <= top) return;
  pixelsFilled_ += static_cast<double>(right - left) * static_cast<double>(bottom - top);
  if (recording_) recording_->push_back({left, top, right - left, bottom - top, blended, {}});
}

void DrawContext::Count(ConvexPolygon outline, bool blended) {
  outline.CutTo(ToTargetX(clip_.x), ToTargetY(clip_.yMax()), ToTargetX(clip_.xMax()), ToTargetY(clip_.y));
  if (outline.Count() < 3) return;
  pixelsFilled_ += static_cast<double>(outline.Area());
  if (!recording_) return;
  float x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
  for (int i = 1; i < outline.Count(); ++i) {
    x0 = std::min(x0, outline[i].x);
    x1 = std::max(x1, outline[i].x);
    y0 = std::min(y0, outline[i].y);
    y1 = std::max(y1, outline[i].y);
  }
  recording_->push_back({x0, y0, x1 - x0, y1 - y0, blended, outline});
}

bool DrawContext::Culled(const Rect& rect, float rotation) const {
  if (clip_.width <= 0.0f || clip_.height <= 0.0f) return true;
  Rect bounds = rect;
  if (rotation != 0.0f) {
    // The rotated rectangle stays inside the circle through its corners.
    const float r = 0.5f * std::sqrt(rect.width * rect.width + rect.height * rect.height);
    const Vector2 c = rect.center();
    bounds = {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
  }
  return bounds.xMax() < clip_.x || bounds.x > clip_.xMax() || bounds.yMax() < clip_.y ||
         bounds.y > clip_.yMax();
}

Vector2 DrawContext::WorldToScreen(Vector3 world) const {
  if (!camera_) return {world.x, world.y};
  const Vector3 s = camera_->WorldToScreenPoint(world - camera_->shakeOffset);
  return {s.x, s.y};
}

float DrawContext::WorldUnitsToPixels() const {
  if (!camera_ || camera_->orthographicSize <= 0.0f) return 1.0f;
  return viewport_.height / (2.0f * camera_->orthographicSize);
}

void DrawContext::Blit(const Sprite& sprite, float sx, float sy, float sw, float sh, const Rect& dst,
                       const SpriteStyle& style, Vector2 pivotPx) {
  if (dst.width <= 0.0f || dst.height <= 0.0f || sw <= 0.0f || sh <= 0.0f) return;
  const float tw = static_cast<float>(sprite.textureWidth), th = static_cast<float>(sprite.textureHeight);
  const SDL_Rect src{static_cast<int>(std::lround(sx * tw)), static_cast<int>(std::lround(sy * th)),
                     std::max(1, static_cast<int>(std::lround(sw * tw))),
                     std::max(1, static_cast<int>(std::lround(sh * th)))};
  SDL_FRect d{ToTargetX(dst.x), ToTargetY(dst.yMax()), dst.width, dst.height};
  const bool pixelForPixel = style.rotation == 0.0f && PixelForPixel(d, src.w, src.h);
  atlas_.NoteDraw(sprite, pixelForPixel);
  if (pixelForPixel && !sprite.linear) d = OnWholePixels(d, src.w, src.h);
  // Where an opaque picture drawn later hides all of this one, or a band across it, that is not drawn.
  float hiddenTop = 0.0f, hiddenBottom = 0.0f;
  if (style.rotation == 0.0f && !covers_.empty() && !Uncovered(d, hiddenTop, hiddenBottom)) return;
  SDL_FPoint corners[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
  if (style.rotation != 0.0f) {
    // Counter-clockwise on the screen about the pivot, in target pixels (y down).
    const float rot = style.rotation * Mathf::kDeg2Rad;
    const float cs = std::cos(rot), sn = std::sin(rot);
    const float px = ToTargetX(pivotPx.x), py = ToTargetY(pivotPx.y);
    for (SDL_FPoint& p : corners) {
      const float dx = p.x - px, dy = p.y - py;
      p = {px + dx * cs + dy * sn, py - dx * sn + dy * cs};
    }
  }
  float u0 = PageU(sprite, static_cast<float>(src.x)), u1 = PageU(sprite, static_cast<float>(src.x + src.w));
  float v0 = PageV(sprite, static_cast<float>(src.y)), v1 = PageV(sprite, static_cast<float>(src.y + src.h));
  if (style.flipX) std::swap(u0, u1);
  if (style.flipY) std::swap(v0, v1);
  const bool blended = Blended(sprite, style.color);
  const bool whole =
      src.x == 0 && src.y == 0 && src.w == sprite.textureWidth && src.h == sprite.textureHeight;
  // Each corner past a quad's four costs the driver about as much as filling this many pixels: small
  // sprites (bullets) are cheaper as quads.
  constexpr float kPixelsPerCorner = 100.0f;
  const float saved = (1.0f - sprite.hullArea) * d.w * d.h;
  if (sprite.hullCorners > 0 && whole && !batch_->CopiesQuads() &&
      saved >= kPixelsPerCorner * static_cast<float>(sprite.hullCorners - 4)) {
    // Only the outline round the visible pixels: the same picture with fewer pixels to fill. Corners
    // go where the quad would put those points of the picture, so every pixel samples as before.
    std::array<SDL_Vertex, 8> outline{};
    ConvexPolygon filled;
    const SDL_Color colour = ToSdl(style.color);
    for (int i = 0; i < sprite.hullCorners; ++i) {
      const Vector2 at = sprite.hull[i];
      const float s = style.flipX ? 1.0f - at.x : at.x, t = style.flipY ? 1.0f - at.y : at.y;
      const SDL_FPoint p{
          corners[0].x + s * (corners[1].x - corners[0].x) + t * (corners[3].x - corners[0].x),
          corners[0].y + s * (corners[1].y - corners[0].y) + t * (corners[3].y - corners[0].y)};
      outline[static_cast<std::size_t>(i)] = {
          p, colour, {PageU(sprite, at.x * tw), PageV(sprite, at.y * th)}};
      filled.Add({p.x, p.y});
    }
    batch_->Polygon(SpriteKey(sprite, blended), outline.data(), sprite.hullCorners);
    Count(filled, blended);
    return;
  }
  if (hiddenTop > 0.0f || hiddenBottom > 0.0f) {
    // The rest of the quad samples the picture where the whole one would.
    const float top = v0 + (v1 - v0) * hiddenTop / d.h, bottom = v1 - (v1 - v0) * hiddenBottom / d.h;
    v0 = top;
    v1 = bottom;
    d.y += hiddenTop;
    d.h -= hiddenTop + hiddenBottom;
    corners[0].y = corners[1].y = d.y;
    corners[2].y = corners[3].y = d.y + d.h;
  }
  const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  batch_->Quad(SpriteKey(sprite, blended), corners, uvs, ToSdl(style.color));
  Count(d.x, d.y, d.w, d.h, blended);
}

void DrawContext::CollectCovers(const std::vector<Drawable*>& drawList) {
  covers_.clear();
  drawing_ = 0;
  if (batch_->CopiesQuads()) return;  // the software path keeps its pictures as they always were
  Rect target;
  for (std::size_t i = 0; i < drawList.size(); ++i)
    if (drawList[i]->OpaqueCover(*this, target)) covers_.push_back({i, target});
}

bool DrawContext::Uncovered(const SDL_FRect& d, float& hiddenTop, float& hiddenBottom) const {
  // What of the quad lands in the clip, and what of each cover in the view (y down).
  const float left = std::max(d.x, ToTargetX(clip_.x)), right = std::min(d.x + d.w, ToTargetX(clip_.xMax()));
  float top = std::max(d.y, ToTargetY(clip_.yMax())), bottom = std::min(d.y + d.h, ToTargetY(clip_.y));
  const float viewLeft = viewport_.x, viewRight = viewport_.x + viewport_.width;
  const float viewTop = viewport_.y, viewBottom = viewport_.y + viewport_.height;
  // Nothing of it in the clip: a cut to the clip would turn it inside out, its texture coordinates
  // past the picture, and SDL refuses the whole batch it is queued in for that.
  if (right <= left || bottom <= top) return false;
  for (const Cover& c : covers_) {
    if (c.index <= drawing_) continue;
    const float cl = std::max(c.target.x, viewLeft), cr = std::min(c.target.xMax(), viewRight);
    const float ct = std::max(c.target.y, viewTop), cb = std::min(c.target.yMax(), viewBottom);
    if (cl > left || cr < right) continue;  // only bands across the whole quad
    // Pixels belong to whichever rectangle holds their centre, so edges that meet share no pixel.
    if (ct <= top && cb >= bottom) return false;
    if (ct <= top && cb > top)
      top = cb;
    else if (cb >= bottom && ct < bottom)
      bottom = ct;
  }
  hiddenTop = top > d.y ? top - d.y : 0.0f;
  hiddenBottom = bottom < d.y + d.h ? d.y + d.h - bottom : 0.0f;
  return true;
}

void DrawContext::DrawSprite(std::string_view name, const Rect& rect, const SpriteStyle& style) {
  if (style.color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  if (style.fill != FillMethod::None && style.fillAmount <= 0.0f) return;
  if (Culled(rect, style.rotation)) return;
  const Sprite& sprite = atlas_.Get(name);
  if (!sprite.texture) return;
  const Vector2 pivotPx{rect.x + style.pivot.x * rect.width, rect.y + style.pivot.y * rect.height};

  if (style.fill == FillMethod::Radial360 && style.fillAmount < 1.0f) return DrawRadial(sprite, rect, style);
  if (style.sliced && sprite.sliced) return DrawSliced(sprite, rect, style);
  if (style.fill == FillMethod::Horizontal && style.fillAmount < 1.0f) {
    const float a = Mathf::Clamp01(style.fillAmount);
    const bool fromRight = style.fillOrigin == 1;
    const Rect dst{fromRight ? rect.xMax() - rect.width * a : rect.x, rect.y, rect.width * a, rect.height};
    return Blit(sprite, fromRight ? 1.0f - a : 0.0f, 0.0f, a, 1.0f, dst, style, pivotPx);
  }
  if (style.fill == FillMethod::Vertical && style.fillAmount < 1.0f) {
    const float a = Mathf::Clamp01(style.fillAmount);
    const bool fromTop = style.fillOrigin == 1;
    const Rect dst{rect.x, fromTop ? rect.yMax() - rect.height * a : rect.y, rect.width, rect.height * a};
    // Texture rows run top down.
    return Blit(sprite, 0.0f, fromTop ? 0.0f : 1.0f - a, 1.0f, a, dst, style, pivotPx);
  }
  Blit(sprite, 0.0f, 0.0f, 1.0f, 1.0f, rect, style, pivotPx);
}

void DrawContext::DrawSliced(const Sprite& sprite, const Rect& rect, const SpriteStyle& style) {
  const float scale = style.sliceScale >= 0.0f ? style.sliceScale : PixelScale();
  // Borders in fractions of the texture, and in screen pixels (shrunk together when the rectangle
  // is smaller than its corners).
  const float fl = sprite.slice[0] / sprite.size.x, fb = sprite.slice[1] / sprite.size.y;
  const float fr = sprite.slice[2] / sprite.size.x, ft = sprite.slice[3] / sprite.size.y;
  float l = sprite.slice[0] * scale, b = sprite.slice[1] * scale, r = sprite.slice[2] * scale,
        t = sprite.slice[3] * scale;
  if (l + r > rect.width && l + r > 0.0f) {
    const float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > rect.height && b + t > 0.0f) {
    const float k = rect.height / (b + t);
    b *= k;
    t *= k;
  }
  std::array<float, 4> xs{rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
  std::array<float, 4> ys{rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};  // up
  std::array<float, 4> us{0.0f, fl, 1.0f - fr, 1.0f};
  std::array<float, 4> vs{1.0f, 1.0f - fb, ft, 0.0f};  // texture rows for ys, top down
  // Pieces that meet on a fraction of a pixel leave a faint seam between them, and texel edges
  // rounded piece by piece skip or repeat a column: every shared edge goes to a whole pixel and a
  // whole texel once, on the target (an unrotated panel; a rotated one has no pixel grid to meet).
  if (style.rotation == 0.0f) {
    for (float& x : xs) x = std::round(ToTargetX(x)) - viewport_.x;
    for (float& y : ys) y = viewport_.y + viewport_.height - std::round(ToTargetY(y));
  }
  const float tw = static_cast<float>(sprite.textureWidth), th = static_cast<float>(sprite.textureHeight);
  for (float& u : us) u = std::round(u * tw) / tw;
  for (float& v : vs) v = std::round(v * th) / th;
  const Vector2 pivotPx{rect.x + style.pivot.x * rect.width, rect.y + style.pivot.y * rect.height};
  SpriteStyle piece = style;
  piece.flipX = piece.flipY = false;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      Blit(sprite, us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1], dst, piece, pivotPx);
    }
}

void DrawContext::DrawRadial(const Sprite& sprite, const Rect& rect, const SpriteStyle& style) {
  const float amount = Mathf::Clamp01(style.fillAmount);
  const Vector2 c = rect.center();
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  static constexpr float kOriginAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kOriginAngles[std::clamp(style.fillOrigin, 0, 3)];
  const float dir = style.fillClockwise ? -1.0f : 1.0f;  // clockwise turns negative with y up
  const float sweep = amount * 360.0f;

  // The fan's edge runs along the rectangle, so it breaks at the corners that the sweep passes.
  const float cornerDeg = std::atan2(hh, hw) * Mathf::kRad2Deg;
  const std::array<float, 4> corners{cornerDeg, 180.0f - cornerDeg, 180.0f + cornerDeg, 360.0f - cornerDeg};
  std::array<float, 8> angles{};
  int n = 0;
  angles[n++] = 0.0f;
  for (float corner : corners) {
    // Distance of the corner from the start along the sweep direction, in [0, 360).
    float d = std::fmod((corner - start) * dir + 720.0f, 360.0f);
    if (d > 0.0f && d < sweep) angles[n++] = d;
  }
  for (int i = 2; i < n; ++i)  // at most four corners: an insertion sort
    for (int j = i; j > 1 && angles[j - 1] > angles[j]; --j) std::swap(angles[j - 1], angles[j]);
  angles[n++] = sweep;

  const float rot = style.rotation * Mathf::kDeg2Rad;
  const float cs = std::cos(rot), sn = std::sin(rot);
  const Vector2 pivotPx{rect.x + style.pivot.x * rect.width, rect.y + style.pivot.y * rect.height};
  const SDL_Color col = ToSdl(style.color);
  const float tw = static_cast<float>(sprite.textureWidth), th = static_cast<float>(sprite.textureHeight);
  auto vertex = [&](Vector2 p) {
    // Points on the rectangle's edge land a rounding error outside it, and SDL refuses a batch with a
    // texture coordinate past the texture.
    float u = Mathf::Clamp01((p.x - rect.x) / rect.width),
          v = Mathf::Clamp01(1.0f - (p.y - rect.y) / rect.height);
    if (style.flipX) u = 1.0f - u;
    if (style.flipY) v = 1.0f - v;
    const Vector2 q = RotateAbout(p, pivotPx, cs, sn);
    return SDL_Vertex{{ToTargetX(q.x), ToTargetY(q.y)}, col, {PageU(sprite, u * tw), PageV(sprite, v * th)}};
  };
  auto edge = [&](float along) {
    const float a = (start + dir * along) * Mathf::kDeg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    const float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                             std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    return Vector2{c.x + dx * k, c.y + dy * k};
  };
  std::array<SDL_Vertex, 24> verts{};
  int count = 0;
  const SDL_Vertex centre = vertex(c);
  for (int i = 0; i + 1 < n; ++i) {
    if (angles[i + 1] - angles[i] <= 0.0f) continue;
    verts[count++] = centre;
    verts[count++] = vertex(edge(angles[i]));
    verts[count++] = vertex(edge(angles[i + 1]));
  }
  atlas_.NoteDraw(sprite, false);
  const bool blended = Blended(sprite, style.color);
  batch_->Triangles(SpriteKey(sprite, blended), verts.data(), count);
  // The fan's bounds: the filled part is less, the rectangle is what the rasteriser walks.
  Count(ToTargetX(rect.x), ToTargetY(rect.yMax()), rect.width, rect.height, blended);
}

void DrawContext::DrawWorldSprite(std::string_view name, Vector3 position, Vector2 size, float rotation,
                                  Color color, bool flipX, bool flipY) {
  if (!camera_ || color.a <= 0.0f) return;
  // Past the far plane is out of sight (in front of the near plane is kept: 2D scenes often leave
  // the camera at the sprites' own depth).
  if (position.z - camera_->transform().Position().z > camera_->farClipPlane) return;
  SpriteStyle style;
  style.color = color;
  style.rotation = rotation;
  style.flipX = flipX;
  style.flipY = flipY;
  const Rect rect = WorldSpriteRect(atlas_.Find(name), position, size, flipX, flipY, style.pivot);
  DrawSprite(name, rect, style);
}

Rect DrawContext::WorldSpriteRect(const Sprite* info, Vector3 position, Vector2 size, bool flipX, bool flipY,
                                  Vector2& pivot) const {
  pivot = info ? info->pivot : Vector2{0.5f, 0.5f};
  if (flipX) pivot.x = 1.0f - pivot.x;
  if (flipY) pivot.y = 1.0f - pivot.y;
  const float ppu = WorldUnitsToPixels();
  const Vector2 at = WorldToScreen(position);
  const float w = size.x * ppu, h = size.y * ppu;
  return {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
}

bool DrawContext::WorldSpriteCover(std::string_view name, Vector3 position, Vector2 size, bool flipX,
                                   bool flipY, Rect& target) {
  if (!camera_ || position.z - camera_->transform().Position().z > camera_->farClipPlane) return false;
  Vector2 pivot;
  return SpriteCover(name, WorldSpriteRect(atlas_.Find(name), position, size, flipX, flipY, pivot), target);
}

bool DrawContext::SpriteCover(std::string_view name, const Rect& rect, Rect& target) {
  // Only pictures of some size hide enough to be worth the look-up.
  if (rect.width * rect.height < kMinCoverShare * viewport_.width * viewport_.height) return false;
  const Sprite* info = atlas_.Find(name);
  if (!info || !info->texture || !info->opaque || Culled(rect, 0.0f)) return false;
  SDL_FRect d{ToTargetX(rect.x), ToTargetY(rect.yMax()), rect.width, rect.height};
  const bool copy = PixelForPixel(d, info->textureWidth, info->textureHeight);
  if (copy && !info->samplingChosen) return false;  // its first draw settles how it is sampled
  if (copy && !info->linear)
    d = OnWholePixels(d, info->textureWidth, info->textureHeight);
  else if (info->page >= 0)
    return false;  // linear samples at the edge of a shared page's picture take in its neighbours
  // The whole pixels inside: every one of them gets an opaque sample.
  const float left = std::ceil(d.x), top = std::ceil(d.y);
  const float right = std::floor(d.x + d.w), bottom = std::floor(d.y + d.h);
  if (right <= left || bottom <= top) return false;
  target = {left, top, right - left, bottom - top};
  return true;
}

void DrawContext::FillRect(const Rect& rect, Color color) {
  if (color.a <= 0.0f || Culled(rect, 0.0f)) return;
  const SDL_FRect d{ToTargetX(rect.x), ToTargetY(rect.yMax()), rect.width, rect.height};
  batch_->Rect({nullptr, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest}, d, {}, ToSdl(color));
  Count(d.x, d.y, d.w, d.h, true);
}

void DrawContext::DrawText(std::string_view text, const Rect& rect, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f || style.fontSize < 1.0f) return;
  const int h = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  const int v = static_cast<int>(style.align) / 3;  // 0 upper, 1 middle, 2 lower
  const int wrap = style.wrap ? std::max(1, static_cast<int>(rect.width)) : 0;
  int size = static_cast<int>(std::lround(style.fontSize));
  int outline = static_cast<int>(std::lround(style.outlineWidth));
  const TextRenderer::Layout* line = &text_.Get(text, size, outline, wrap, h);
  if (style.shrinkToFit && line->width > 0 && (line->width > rect.width || line->height > rect.height)) {
    const float k = std::min(rect.width / static_cast<float>(line->width),
                             rect.height / static_cast<float>(line->height));
    size = std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * k)));
    outline = std::min(outline, std::max(1, static_cast<int>(std::lround(style.outlineWidth * k))));
    line = &text_.Get(text, size, outline, wrap, h);
  }
  if (line->fill.empty()) return;
  const float w = static_cast<float>(line->width), lh = static_cast<float>(line->height);
  const float x = h == 0 ? rect.x : h == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
  const float yTop = v == 0 ? rect.yMax() : v == 1 ? rect.y + (rect.height + lh) * 0.5f : rect.y + lh;
  const float o = static_cast<float>(line->outlinePx);
  if (Culled({x - o, yTop - lh - o, w + 2.0f * o, lh + 2.0f * o}, 0.0f)) return;

  // Glyphs drawn at their own size sit on whole pixels and stay crisp; those of a larger step are
  // shrunk and sampled linearly.
  const SDL_ScaleMode sampling = line->scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  auto put = [&](bool outlined, float left, float top, Color c) {
    const float tx = std::round(ToTargetX(left)), ty = std::round(ToTargetY(top));
    const SDL_Color color = ToSdl(c);
    for (const TextRenderer::Quad& q : outlined ? line->outlined : line->fill)
      batch_->Rect({text_.Page(q.page), SDL_BLENDMODE_BLEND, sampling}, {tx + q.x, ty + q.y, q.w, q.h},
                   {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, color);
    const float pad = outlined ? o : 0.0f;
    Count(tx - pad, ty - pad, w + 2.0f * pad, lh + 2.0f * pad, true);
  };
  const bool outlined = !line->outlined.empty();
  if (style.shadow) {
    Color sc = style.shadowColor;
    sc.a *= style.color.a;
    put(outlined, x + style.shadowOffset.x, yTop + style.shadowOffset.y, sc);
  }
  if (outlined) {
    Color oc = style.outlineColor;
    oc.a *= style.color.a;
    put(true, x, yTop, oc);
  }
  put(false, x, yTop, style.color);
}

Vector2 DrawContext::MeasureText(std::string_view text, float fontSize, float maxWidth) {
  return text_.Measure(text, static_cast<int>(std::lround(fontSize)),
                       maxWidth > 0.0f ? static_cast<int>(maxWidth) : 0);
}

}  // namespace engine
