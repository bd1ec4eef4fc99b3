// Preloaded (LD_PRELOAD) into the game and into the bare window program by the start-up benchmark, so
// both are timed to the same moment the same way: when their first SDL_RenderPresent returns, the
// steady clock's nanoseconds go to the file named by PRESENT_MARK_FILE. Nothing else changes.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

struct SDL_Renderer;

namespace {
// Read while the program loads, before any thread of its own runs.
const char* const kMarkFile = std::getenv("PRESENT_MARK_FILE");
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static bool marked = false;
  next(renderer);
  if (marked) return;
  marked = true;
  if (!kMarkFile) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  const std::string text = std::to_string(ns.count()) + "\n";
  const int fd = ::open(kMarkFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
  ::close(fd);
}
