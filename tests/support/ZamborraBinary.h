#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zamborra::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes `text` to a file in this folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// One run of the real `zamborra` program.
struct BinaryRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Every stdout line that is a JSON object with a "frame" member, in order.
  std::vector<nlohmann::json> snapshots;
  const nlohmann::json& LastSnapshot() const;
};

// A change to the program's environment: the value to set, or none to remove the variable.
struct EnvSetting {
  std::string name;
  std::optional<std::string> value;
};

// What a run that opens a window needs besides its display: no D-Bus session launched for it (libdbus
// forks a launcher from SDL's start, and the fork of a sanitized program with threads can hang), and
// no leak check at exit (SDL unloads the GL driver with the window, so its leaks name no library to
// suppress).
std::vector<EnvSetting> WindowRunSettings();

// Runs ZAMBORRA_BINARY with `args` (no shell: arguments go through as they are), waits for it. The
// program has this process' environment with `env` applied.
BinaryRun RunZamborra(const std::vector<std::string>& args, const std::vector<EnvSetting>& env = {});
// Starts it with `args` and kills it with SIGKILL after `milliseconds` (if it is still running).
void RunZamborraKilledAfter(const std::vector<std::string>& args, int milliseconds);
// Starts it with `args`, sends `signal` after `milliseconds` and waits for it to end.
BinaryRun RunZamborraSignalledAfter(const std::vector<std::string>& args, int milliseconds, int signal);

}  // namespace zamborra::testing
