/*
 * Blocks in a plain loop until `frame` answers false, then calls `finish` once.
 */
#include <engine/core/MainLoop.h>

namespace engine {

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
  while (frame()) {
  }
  finish();
}

bool MainLoop::ReturnsEarly() {
  return false;
}

bool MainLoop::HostPaced() {
  return false;
}

}  // namespace engine
