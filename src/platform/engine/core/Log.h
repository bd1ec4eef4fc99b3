#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The developer log: plain diagnostic lines. Tests may capture them with a sink.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Write(Level level, std::string_view line);
  static void Info(std::string_view line) { Write(Level::Info, line); }
  static void Warning(std::string_view line) { Write(Level::Warning, line); }
  static void Error(std::string_view line) { Write(Level::Error, line); }

  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Replaces the output (stderr by default); returns the previous sink. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // Whether a line of that level goes anywhere, so a caller can skip building an expensive text.
  static bool Enabled(Level level);
  // Info lines are dropped unless verbose (warnings and errors always go out).
  static void SetVerbose(bool verbose);
};

}  // namespace engine
