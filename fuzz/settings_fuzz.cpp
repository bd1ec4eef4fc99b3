// libFuzzer target: settings.json, read as the game reads it from the assets and data folders.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <engine/core/Engine.h>

#include "FuzzFile.h"
#include "base/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("settings");
  const auto file = files.Write(zamborra::GameSettings::kFileName, data, size);
  engine::Engine engine({.seed = 1, .headless = true});
  try {
    zamborra::GameSettings::Of(engine).Load(file);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
