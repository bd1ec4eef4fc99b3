/*
 * Picks the game's data folder by probing the file system, and checks that a folder holds what the
 * game needs. Default tests one file to recognise an installation, while Check tests the whole
 * list, so a partly installed folder can be chosen and then rejected by name. ClipFolder looks for
 * the sounds separately.
 */
#include "app/AssetsFolder.h"

#include <SDL.h>
#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <system_error>

#include <engine/audio/AudioDevice.h>

namespace zamborra {

namespace fs = std::filesystem;

namespace {
// What the game reads before its first frame; a folder without them is not the game's.
constexpr std::array kRequired = {"scenes/startup.json", "scenes/game.json", "levels.json",
                                  "art/sprites.json", "AudioData/AudioDataCollection.json"};

// A missing or unreadable folder sets `ec` and gives false instead of throwing; the match is
// case-sensitive, so ".WAV" does not count.
bool HasClips(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".wav") return true;
  return false;
}
}  // namespace

fs::path AssetsFolder::Default() {
  // SDL hands over ownership of the string, hence the SDL_free once it is copied into a path. A
  // base of /usr/bin/ leads to /usr/share/zamborra.
  if (char* base = SDL_GetBasePath()) {
    const fs::path installed = fs::path(base) / ".." / "share" / "zamborra";
    SDL_free(base);
    std::error_code ec;
    if (fs::is_regular_file(installed / kRequired[0], ec)) return fs::weakly_canonical(installed, ec);
  }
  return ZAMBORRA_ASSETS;
}

void AssetsFolder::Check(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    throw std::runtime_error(
        fmt::format("{}: the assets folder does not exist (give it with --assets DIR)", dir.string()));
  for (const char* file : kRequired)
    if (!fs::is_regular_file(dir / file, ec))
      throw std::runtime_error(fmt::format(
          "{}: not a complete assets folder, {} is missing (give it with --assets DIR)", dir.string(), file));
}

fs::path AssetsFolder::ClipFolder(const fs::path& dir) {
  if (HasClips(dir / "audio")) return dir / "audio";
  return engine::AudioDevice::DefaultClipFolder();
}

}  // namespace zamborra
