#pragma once

#include <sys/types.h>

#include <string>

namespace zamborra::testing {

// An X server of its own (Xvfb) with one screen of the given size, for runs of the game in a real
// window; stopped when this goes. Available() is false when Xvfb is not installed or did not start.
class VirtualScreen {
 public:
  VirtualScreen(int width, int height);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  bool Available() const { return !display_.empty(); }
  // The DISPLAY value, for example ":12".
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace zamborra::testing
