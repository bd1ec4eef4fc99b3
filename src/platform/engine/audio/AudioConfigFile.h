#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// OpenAL Soft takes its period size and count only from its configuration, which it reads once, from
// the file named by ALSOFT_CONF among others, when the first device opens. This hands it a file with
// the player's own configuration (if any) followed by AudioDevice's buffer sizes, and puts the
// environment back when it goes.
//
// Changing the environment while another thread may read it is undefined, so the program makes one
// at its very start, before any thread of its own runs, keeps it until every thread is gone, and the
// device only opens while it is in place.
class AudioConfigFile {
 public:
  AudioConfigFile();
  ~AudioConfigFile();
  AudioConfigFile(const AudioConfigFile&) = delete;
  AudioConfigFile& operator=(const AudioConfigFile&) = delete;

  // Whether a file is written and named in the environment (no temporary folder: OpenAL keeps its own
  // sizes).
  bool Applied() const { return !file_.empty(); }
  // Whether one is applied now, anywhere in the process.
  static bool InPlace();

 private:
  std::optional<std::string> previous_;
  std::filesystem::path file_;
};

}  // namespace engine
