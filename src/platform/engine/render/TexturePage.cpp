/*
 * Packs pictures into one shared texture in two phases. Place searches a skyline of runs, ordered
 * by x and together spanning the page's width, then raises it under the chosen spot and grows
 * height_. Upload creates the texture from that height on its first call and copies each picture
 * in with its border. A picture placed after that first call cannot make the texture any higher.
 */
#include <SDL.h>

#include <algorithm>
#include <vector>

#include <engine/render/TexturePage.h>

namespace engine {

TexturePage::~TexturePage() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool TexturePage::Place(int w, int h, int& x, int& y) {
  const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
  // The lowest spot, leftmost among equals, where the picture starts at a run.
  int bestBottom = maxHeight_ + 1, bestX = 0, bestY = 0;
  // Runs are ordered by x, so the first one too close to the right edge ends the search. A picture
  // wider than the page with its border finds no candidate, and Place returns false.
  for (std::size_t i = 0; i < skyline_.size() && skyline_[i].x + bw <= width_; ++i) {
    int top = 0;
    for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < skyline_[i].x + bw; ++j)
      top = std::max(top, skyline_[j].y);
    if (top + bh < bestBottom) {
      bestBottom = top + bh;
      bestX = skyline_[i].x;
      bestY = top;
    }
  }
  if (bestBottom > maxHeight_) return false;
  // The picture's columns rise to its bottom; runs it covers in part keep their other columns.
  std::vector<Run> next;
  next.reserve(skyline_.size() + 2);
  // On an empty page 100 wide, a 10 x 20 picture takes 12 x 22: the skyline becomes {0, 12, 22},
  // {12, 88, 0} and the picture's corner is (1, 1).
  for (const Run& r : skyline_) {
    const int end = r.x + r.width;
    if (end <= bestX || r.x >= bestX + bw) {
      next.push_back(r);
      continue;
    }
    if (r.x < bestX) next.push_back({r.x, bestX - r.x, r.y});
    if (r.x <= bestX) next.push_back({bestX, bw, bestBottom});
    if (end > bestX + bw) next.push_back({bestX + bw, end - bestX - bw, r.y});
  }
  skyline_.clear();
  // Neighbours of equal height become one run, so a later wide picture sees a single start there.
  for (const Run& r : next) {
    if (!skyline_.empty() && skyline_.back().y == r.y) {
      skyline_.back().width += r.width;
    } else {
      skyline_.push_back(r);
    }
  }
  x = bestX + kBorder;
  y = bestY + kBorder;
  height_ = std::max(height_, bestBottom);
  return true;
}

bool TexturePage::Upload(SDL_Renderer* renderer, int x, int y, int w, int h, const std::uint32_t* pixels) {
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_,
                                 std::max(1, height_));
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  // The picture with its edge repeated once all round.
  const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
  std::vector<std::uint32_t> framed(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
  for (int row = 0; row < bh; ++row) {
    // Needs w and h of at least 1. With h = 3 the five framed rows read source rows 0, 0, 1, 2, 2.
    const int sy = std::clamp(row - kBorder, 0, h - 1);
    for (int col = 0; col < bw; ++col) {
      const int sx = std::clamp(col - kBorder, 0, w - 1);
      framed[static_cast<std::size_t>(row) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(col)] =
          pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)];
    }
  }
  const SDL_Rect at{x - kBorder, y - kBorder, bw, bh};
  return SDL_UpdateTexture(texture_, &at, framed.data(), bw * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

}  // namespace engine
