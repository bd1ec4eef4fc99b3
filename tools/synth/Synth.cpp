/*
 * Turns a recipe into 16-bit samples: the voices are summed as doubles, the sum is fitted to the
 * asked length, and a single gain brings it to the target level. RenderFile puts JSON reading in
 * front of Render and adds the file name to RecipeErrors that lack it. Nothing is kept between
 * calls.
 */
#include "Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

engine::PcmSamples Synth::Render(const Recipe& recipe) {
  const int rate = recipe.sampleRate;
  const auto exact = static_cast<std::size_t>(std::llround(recipe.length * rate));
  std::vector<double> mix;
  if (recipe.loop) {
    // Sized before mixing, because MixInto only wraps indices into a loop's buffer and does not
    // grow it.
    mix.assign(exact, 0.0);
    for (const Voice& v : recipe.voices) v.MixInto(mix, rate, exact);
  } else {
    for (const Voice& v : recipe.voices) v.MixInto(mix, rate, 0);
    if (exact > 0 && mix.size() > exact) {
      // Cut to the asked length with a short fade, so the end does not click.
      mix.resize(exact);
      // At 44100 Hz this is 220 samples, 5 ms; the very last sample is multiplied by 0.
      const std::size_t fade = std::min<std::size_t>(exact, static_cast<std::size_t>(rate / 200));
      for (std::size_t i = 0; i < fade; ++i) mix[exact - 1 - i] *= static_cast<double>(i) / fade;
    } else if (exact > mix.size()) {
      mix.resize(exact, 0.0);
    }
  }
  double peak = 0.0;
  double squares = 0.0;
  for (double s : mix) {
    peak = std::max(peak, std::abs(s));
    squares += s * s;
  }
  // An empty mix also stops here, so the divisions by peak, size and RMS below never meet a zero.
  if (peak <= 1e-9) throw RecipeError("the recipe renders silence");
  double scale = recipe.peak * 32767.0 / peak;
  // Levelled to the asked RMS where the peak allows it; a spiky sound stays at the peak instead.
  if (recipe.rms < 0.0)
    scale = std::min(scale, std::pow(10.0, recipe.rms / 20.0) * 32767.0 /
                                std::sqrt(squares / static_cast<double>(mix.size())));

  engine::PcmSamples pcm;
  pcm.sampleRate = rate;
  pcm.channels = 1;
  pcm.samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm.samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
  return pcm;
}

engine::PcmSamples Synth::RenderFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file);
  if (!in) throw RecipeError(fmt::format("recipe {}: cannot be opened", name));
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw RecipeError(fmt::format("recipe {}: not valid JSON: {}", name, e.what()));
  }
  try {
    return Render(Recipe::Parse(j, name));
  } catch (const RecipeError& e) {
    // A message already starting with the prefix is rethrown as it is, so the name does not appear
    // twice.
    const std::string what = e.what();
    if (what.rfind("recipe ", 0) == 0) throw;
    throw RecipeError(fmt::format("recipe {}: {}", name, what));
  }
}

}  // namespace synth
