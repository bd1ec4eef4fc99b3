#pragma once

#include <SDL.h>

namespace engine {

// A software GL driver (llvmpipe) compiles a pixel routine the first time a draw uses a new mix of
// texture or none, texture size kind, sampling and blend mode: 5 ms or more, in whatever frame first
// draws that way (a panel's plain fill far into play). The display draws each mix the batch can send
// once, one a frame, while the splash shows; each draw covers a corner pixel that the frame's clear
// then paints over, so nothing of it is seen.
class DriverWarmUp {
 public:
  DriverWarmUp() = default;
  ~DriverWarmUp();
  DriverWarmUp(const DriverWarmUp&) = delete;
  DriverWarmUp& operator=(const DriverWarmUp&) = delete;

  // Only SDL's OpenGL renderers compile anything: elsewhere it is done at once.
  void Begin(SDL_Renderer* renderer);
  // Sends the next draw; call before the frame's clear. False once every mix was drawn.
  bool Step();
  bool Done() const { return step_ >= kSteps; }

  // No texture, and two texture kinds with two samplings each; without and with blending.
  static constexpr int kSteps = 10;

 private:
  void Release();
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* textures_[2] = {nullptr, nullptr};  // power-of-two sides, and not
  int step_ = kSteps;
};

}  // namespace engine
