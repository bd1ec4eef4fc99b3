#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zamborra {

// A command line that cannot be used; the message says which option and why.
class OptionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's command line.
struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;  // run this many frames, then end
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;   // the preference store's folder
  std::filesystem::path cacheDir;  // the share picture and other throw-away files
  std::filesystem::path assetsDir;
  std::optional<std::filesystem::path> replay;
  bool dumpState = false;
  bool verbose = false;
  bool autoplay = false;  // the built-in player takes the finger
  bool mute = false;      // no sound even when an output device is there
  bool help = false;
  bool version = false;
  double clockOffsetSeconds = 0.0;
  std::optional<std::filesystem::path> screenshot;  // a PNG of the last frame, written when the run ends
  int width = 540;                                  // the window (or the offscreen picture), in pixels
  int height = 960;
  bool sizeGiven = false;  // --width or --height: the window neither fits the screen nor is remembered

  // Throws OptionsError. Folders not given come from the environment (XDG) and AssetsFolder.
  static Options Parse(const std::vector<std::string>& args);
  static Options Parse(int argc, char** argv);
  static std::string HelpText();

  // $XDG_DATA_HOME/zamborra, else ~/.local/share/zamborra; likewise the cache with XDG_CACHE_HOME.
  static std::filesystem::path DefaultDataDir();
  static std::filesystem::path DefaultCacheDir();
};

}  // namespace zamborra
