// libFuzzer target: a level list file (assets/levels.json), as the level manager reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <engine/core/JsonText.h>
#include <engine/core/SceneError.h>

#include "game/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto doc =
        engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 200);
    (void)zamborra::LevelManager::ParseLevels(doc, "fuzz-levels.json");
  } catch (const engine::JsonText::Error&) {
  } catch (const engine::SceneError&) {
  }
  return 0;
}
