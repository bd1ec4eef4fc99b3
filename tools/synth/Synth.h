#pragma once

#include <filesystem>

#include <engine/audio/PcmSamples.h>

#include "Recipe.h"

namespace synth {

// Mixes a recipe's voices into 16-bit mono PCM, normalised to the recipe's peak (or its RMS level).
class Synth {
 public:
  static engine::PcmSamples Render(const Recipe& recipe);
  // Reads, parses and renders a recipe file; throws RecipeError naming it.
  static engine::PcmSamples RenderFile(const std::filesystem::path& file);
};

}  // namespace synth
