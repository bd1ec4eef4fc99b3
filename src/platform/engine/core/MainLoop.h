#pragma once

#include <functional>

namespace engine {

// Runs the program's frames. On the desktop, a loop that returns when `frame` answers false, after
// `finish`. In the browser the page owns the loop: Run returns at once to hand control back, each
// animation frame of the page calls `frame`, and `finish` runs once `frame` has answered false.
class MainLoop {
 public:
  static void Run(std::function<bool()> frame, std::function<void()> finish);
  // True where Run returns before the frames have run (everything they use must outlive the caller).
  static bool ReturnsEarly();
  // True where the host paces the frames (the page's animation frames): the program does not wait.
  static bool HostPaced();
};

}  // namespace engine
