/*
 * Collects quads, triangles and polygons into one vertex list and one index list, and hands both
 * to SDL when the texture, blend mode or sampling changes or when Flush is called. Use decides
 * whether a shape joins the current run, so it comes before any push. In copy mode quads skip the
 * lists and are drawn at once, while triangles and polygons are still queued.
 */
#include <cmath>
#include <utility>

#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/render/SpriteBatch.h>

namespace engine {

SpriteBatch::SpriteBatch(SDL_Renderer* renderer, bool copyQuads)
    : renderer_(renderer), copyQuads_(copyQuads) {
  // Room for 1024 quads (4 vertices and 6 indices each); a longer run makes the vectors grow.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

void SpriteBatch::Use(const Key& key) {
  if (key == key_) return;
  // An opaque shape may join a blended run, but a blended one may not join an opaque run, which
  // would lose its transparency. With nothing queued the opaque key is taken instead, so a run
  // that starts opaque is drawn without blending.
  if (key.blend == SDL_BLENDMODE_NONE && key_.blend == SDL_BLENDMODE_BLEND && key.texture == key_.texture &&
      key.scale == key_.scale && !vertices_.empty())
    return;
  // Must precede the new key: Flush draws the queued vertices with key_.
  Flush();
  key_ = key;
}

void SpriteBatch::Quad(const Key& key, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uvs)[4],
                       SDL_Color color) {
  if (copyQuads_) return Copy(key, corners, uvs, color);
  Use(key);
  // Read after Use, which may have emptied the list; indices count from the start of the run.
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uvs[i]});
  // Two triangles sharing the diagonal from the top left to the bottom right.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SpriteBatch::Rect(const Key& key, const SDL_FRect& dst, const SDL_FRect& uv, SDL_Color color) {
  const SDL_FPoint corners[4] = {
      {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
  const SDL_FPoint uvs[4] = {
      {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  Quad(key, corners, uvs, color);
}

void SpriteBatch::Triangles(const Key& key, const SDL_Vertex* vertices, int count) {
  if (count < 3) return;
  Use(key);
  const int base = static_cast<int>(vertices_.size());
  // Leftover vertices that make no whole triangle are dropped: of 7, 6 are queued.
  for (int i = 0; i < count - count % 3; ++i) {
    vertices_.push_back(vertices[i]);
    indices_.push_back(base + i);
  }
}

void SpriteBatch::Polygon(const Key& key, const SDL_Vertex* corners, int count) {
  if (count < 3) return;
  Use(key);
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back(corners[i]);
  // Five corners give 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < count; ++i)
    for (int k : {0, i, i + 1}) indices_.push_back(base + k);
}

void SpriteBatch::Apply(const Key& key, SDL_Color color) {
  if (SDL_Texture* t = key.texture) {
    // Sampling is the texture's own state, applied when the driver draws: what is already queued
    // with the old one is drawn first.
    SDL_ScaleMode scale = key.scale;
    SDL_GetTextureScaleMode(t, &scale);
    if (scale != key.scale) {
      SDL_RenderFlush(renderer_);
      SDL_SetTextureScaleMode(t, key.scale);
    }
    SDL_SetTextureBlendMode(t, key.blend);
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, key.blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  }
}

void SpriteBatch::Copy(const Key& key, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uvs)[4],
                       SDL_Color color) {
  // Triangles queued earlier must land beneath this quad. It also comes before Apply, since Flush
  // sets the modulation back to white.
  Flush();
  Apply(key, color);
  ++draws_;
  // The quad as a rectangle turned about its centre: its sides from the corners.
  const float ex = corners[1].x - corners[0].x, ey = corners[1].y - corners[0].y;
  const float w = std::hypot(ex, ey);
  const float h = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
  // The midpoint of the diagonal stays put under rotation. Corners (100,0), (100,40), (80,40),
  // (80,0) give w 40, h 20, centre (90,20) and an angle of 90 degrees.
  const float cx = 0.5f * (corners[0].x + corners[2].x), cy = 0.5f * (corners[0].y + corners[2].y);
  const SDL_FRect dst{cx - 0.5f * w, cy - 0.5f * h, w, h};
  if (!key.texture) {
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(key.texture, nullptr, nullptr, &tw, &th);
  float u0 = uvs[0].x, u1 = uvs[1].x, v0 = uvs[0].y, v1 = uvs[3].y;
  int flip = SDL_FLIP_NONE;
  // Mirroring arrives as descending coordinates, but a source rectangle needs a positive size: u
  // from 0.75 to 0.25 on a 256 pixel wide texture becomes x 64, width 128 and a horizontal flip.
  if (u0 > u1) {
    std::swap(u0, u1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (v0 > v1) {
    std::swap(v0, v1);
    flip |= SDL_FLIP_VERTICAL;
  }
  const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                     static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                     static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
  const double angle = std::atan2(ey, ex) * Mathf::kRad2Deg;
  // The null centre makes SDL turn the picture about the middle of dst, the point it was built
  // around.
  if (std::fabs(angle) < 1e-4 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, key.texture, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, key.texture, &src, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  // The colour is in the vertices; the texture's own modulation must not apply twice.
  Apply(key_, {255, 255, 255, 255});
  // A refused batch leaves every sprite in it out of the picture: said once, not every frame.
  if (SDL_RenderGeometry(renderer_, key_.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size())) != 0 &&
      !refusalReported_) {
    refusalReported_ = true;
    Log::Warningf("drawing: the driver refused a batch of {} vertices: {}", vertices_.size(), SDL_GetError());
  }
  // Refused batches count too, and their vertices are dropped, not retried. key_ stays, so the
  // next shape with the same key simply starts a new run.
  ++draws_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
