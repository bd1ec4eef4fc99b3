#pragma once

#include <filesystem>

namespace zamborra {

// Where the game's data files are: beside an installed program (<prefix>/share/zamborra for
// <prefix>/bin/zamborra), else the source tree the program was built from.
class AssetsFolder {
 public:
  // The installed folder when the program runs from an installation, else the build's source assets.
  static std::filesystem::path Default();
  // Throws std::runtime_error naming `dir` and the first file it lacks.
  static void Check(const std::filesystem::path& dir);
  // The rendered sound clips: `dir`/audio when an installation put them there, else the build's folder.
  static std::filesystem::path ClipFolder(const std::filesystem::path& dir);
};

}  // namespace zamborra
