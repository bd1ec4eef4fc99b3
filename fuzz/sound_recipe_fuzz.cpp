// libFuzzer target: a sound recipe (assets/audio/*.json), parsed as the synthesiser reads it and rendered
// when it is short: a recipe may ask for minutes of sound, which the build renders once but an input here
// must not spend.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <engine/core/JsonText.h>

#include "Recipe.h"
#include "Synth.h"

namespace {
// Samples one input may render, over all its voices and their echoes.
constexpr double kMaxSamples = 2e6;

double Cost(const synth::Recipe& recipe) {
  double seconds = recipe.length;
  for (const auto& v : recipe.voices)
    seconds += v.start + v.Length() * (1.0 + v.echoes) + v.echoes * v.echoDelay;
  return seconds * recipe.sampleRate;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto doc =
        engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 200);
    const synth::Recipe recipe = synth::Recipe::Parse(doc, "fuzz-recipe");
    if (Cost(recipe) <= kMaxSamples) (void)synth::Synth::Render(recipe);
  } catch (const engine::JsonText::Error&) {
  } catch (const synth::RecipeError&) {
  }
  return 0;
}
