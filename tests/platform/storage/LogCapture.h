#pragma once

#include <string>
#include <vector>

#include <engine/core/Log.h>

namespace engine::testing {

// Collects log lines while alive, then puts the previous sink back.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    Log::Level level;
    std::string text;
  };
  std::vector<Line> lines;

  // The first line at `level` that contains every one of `parts`, or nullptr.
  template <class... Parts>
  const Line* Find(Log::Level level, const Parts&... parts) const {
    for (const Line& line : lines)
      if (line.level == level && ((line.text.find(parts) != std::string::npos) && ...)) return &line;
    return nullptr;
  }

 private:
  Log::Sink previous_;
};

}  // namespace engine::testing
