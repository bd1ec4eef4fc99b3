#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// One large texture that holds many sprites side by side, each placed as low as it fits on the
// skyline of those placed before (bottom-left packing, with the top of the page as "bottom"). Each picture
// gets a border of its own edge pixels, so linear sampling at its edge reads what a texture of its own would
// (clamped to the edge) and never a neighbour.
class TexturePage {
 public:
  static constexpr int kBorder = 1;

  TexturePage(int width, int maxHeight) : width_(width), maxHeight_(maxHeight), skyline_{{0, width, 0}} {}
  ~TexturePage();
  TexturePage(const TexturePage&) = delete;
  TexturePage& operator=(const TexturePage&) = delete;

  // Room for a w x h picture (its border around it): the picture's top left, or false when the page
  // has no room left. Pictures placed tallest first waste the least. All are placed before the
  // first upload, which makes the texture as high as they need.
  bool Place(int w, int h, int& x, int& y);
  int Width() const { return width_; }
  // The height the placed pictures need; the texture is made this high.
  int Height() const { return height_; }

  // Copies a picture (straight-alpha ARGB rows) to where Place put it, with its border; the texture
  // is made on the first upload. False when the texture cannot be made.
  bool Upload(SDL_Renderer* renderer, int x, int y, int w, int h, const std::uint32_t* pixels);
  SDL_Texture* Texture() const { return texture_; }

 private:
  int width_;
  int maxHeight_;
  int height_ = 0;  // used so far
  // The lowest free row across the page, as runs of columns with the same free row.
  struct Run {
    int x, width, y;
  };
  std::vector<Run> skyline_;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
