#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Textured triangles queued by what they need of the driver (texture, blend mode, sampling) and sent
// as one SDL_RenderGeometry per run of the same key: a frame's draw count follows its texture pages
// and blend modes, not its sprites. Anything that draws past the queue (a clip, a clear, a read of
// the target) calls Flush first, so the picture keeps the order of the calls.
class SpriteBatch {
 public:
  struct Key {
    SDL_Texture* texture = nullptr;  // null: plain colour
    // NONE only for pixels that are all opaque: those may then join a blended run, where blending
    // gives the same picture, instead of starting a draw of their own.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    bool operator==(const Key&) const = default;
  };

  // copyQuads: each quad is copied at once as a (turned) rectangle instead of queued. SDL's software
  // renderer wants that: it fills triangles without filtering, and it draws one quad at a time anyway.
  SpriteBatch(SDL_Renderer* renderer, bool copyQuads);
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // A quad: corners in target pixels clockwise from the top left, with their texture coordinates
  // (0..1 of the texture) in the same order.
  void Quad(const Key& key, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uvs)[4], SDL_Color color);
  // An upright rectangle in target pixels with the part of the texture it shows (0..1 of it).
  void Rect(const Key& key, const SDL_FRect& dst, const SDL_FRect& uv, SDL_Color color);
  // Triangles as they are, three vertices each.
  void Triangles(const Key& key, const SDL_Vertex* vertices, int count);
  // A convex polygon, its corners in order round it (a fan of triangles from the first).
  void Polygon(const Key& key, const SDL_Vertex* corners, int count);
  // Quads are copied one by one (see the constructor): they go only as rectangles.
  bool CopiesQuads() const { return copyQuads_; }
  // Sends what is queued; the draw count goes up by one when there was something.
  void Flush();

  // Draws sent since the last ResetDraws.
  int Draws() const { return draws_; }
  void ResetDraws() { draws_ = 0; }
  bool Empty() const { return vertices_.empty(); }

 private:
  void Use(const Key& key);
  // The key's sampling, blend mode and plain colour on the texture, before the driver uses it.
  void Apply(const Key& key, SDL_Color color);
  void Copy(const Key& key, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uvs)[4], SDL_Color color);

  SDL_Renderer* renderer_;
  bool copyQuads_;
  Key key_{};
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int draws_ = 0;
  bool refusalReported_ = false;
};

}  // namespace engine
