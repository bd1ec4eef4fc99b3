/*
 * Fills the settings from an optional JSON file and from environment variables. Whichever load
 * runs last wins.
 */
#include "base/GameSettings.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include <engine/core/Engine.h>

namespace zamborra {

GameSettings::GameSettings(engine::Engine&) {}

GameSettings& GameSettings::Of(engine::Engine& engine) {
  return engine.Extension<GameSettings>();
}

void GameSettings::Load(const std::filesystem::path& file) {
  // A pipe or a device under the name would stall the start waiting for its other end.
  std::error_code ec;
  if (const auto kind = std::filesystem::status(file, ec).type();
      kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular && !ec)
    throw std::runtime_error(fmt::format("{}: not a settings file (not a regular file)", file.string()));
  std::ifstream in(file);
  // A file that cannot be opened leaves the settings as they were.
  if (!in) return;
  // Parsing without exceptions lets malformed text and a non-object end in the same error, which
  // names the file.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    throw std::runtime_error(fmt::format("{}: not a JSON object of settings", file.string()));
  auto text = [&](const char* key, std::string& out) {
    const auto it = j.find(key);
    // An absent key keeps the current value, while one of another type, null included, is an
    // error.
    if (it == j.end()) return;
    if (!it->is_string())
      throw std::runtime_error(fmt::format("{}: \"{}\" must be a text", file.string(), key));
    out = it->get<std::string>();
  };
  text("analyticsGameKey", analyticsGameKey);
  text("storeLink", storeLink);
}

void GameSettings::LoadEnvironment() {
  // A variable that is set but empty still replaces the value; only an unset one leaves it alone.
  if (const char* key = std::getenv(kGameKeyVariable)) analyticsGameKey = key;
  if (const char* link = std::getenv(kStoreLinkVariable)) storeLink = link;
}

}  // namespace zamborra
