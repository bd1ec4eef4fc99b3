#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <utility>

#include <engine/core/MainLoop.h>

namespace engine {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  try {
    if (loop->frame()) return;
  } catch (const std::exception& e) {
    // As the desktop ends on it: the message names its file; the page shows the console's last line.
    std::fprintf(stderr, "zamborra: %s\n", e.what());
    emscripten_cancel_main_loop();
    delete loop;
    return;
  }
  emscripten_cancel_main_loop();
  loop->finish();
  delete loop;
}

}  // namespace

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
  // The page's animation frames pace it (fps 0); Run returns so the page is not blocked.
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(finish)}, 0, 0);
}

bool MainLoop::ReturnsEarly() {
  return true;
}

bool MainLoop::HostPaced() {
  return true;
}

}  // namespace engine
