/*
 * Checks that the driver warm-up takes a fixed number of frames on OpenGL, stays hidden beneath
 * the frame's clear and restores the blend mode, and that a software renderer needs none.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <engine/render/DriverWarmUp.h>

#include "GlTarget.h"

namespace {

using engine::DriverWarmUp;
using render_test::GlTarget;

TEST(DriverWarmUpTest, OnOpenGlEachMixIsDrawnOnceAFrameUnderTheClearAndLeavesTheDrawState) {
  GlTarget gl;
  if (!gl.renderer()) GTEST_SKIP() << "no OpenGL renderer here";
  DriverWarmUp warm;
  warm.Begin(gl.renderer());
  // A mode other than SDL's default, so a Step that failed to put it back would be noticed.
  SDL_SetRenderDrawBlendMode(gl.renderer(), SDL_BLENDMODE_MOD);
  int frames = 0;
  std::vector<std::uint32_t> last;
  // The bound ends the loop even if Step keeps returning true.
  for (; frames < 100; ++frames) {
    const bool drew = warm.Step();
    SDL_SetRenderDrawColor(gl.renderer(), 10, 20, 30, 255);
    SDL_RenderClear(gl.renderer());
    last = gl.Read();
    if (!drew) break;
  }
  EXPECT_EQ(frames, DriverWarmUp::kSteps);
  EXPECT_TRUE(warm.Done());
  // ARGB for the clear colour 10, 20, 30, opaque.
  for (std::uint32_t p : last) ASSERT_EQ(p, 0xFF0A141Eu) << "nothing of it shows";
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(gl.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_MOD);
}

TEST(DriverWarmUpTest, ElsewhereThereIsNothingToDo) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  DriverWarmUp warm;
  warm.Begin(renderer);
  EXPECT_TRUE(warm.Done());
  EXPECT_FALSE(warm.Step());
  // The renderer goes first because it draws into the surface.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
