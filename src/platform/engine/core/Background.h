#pragma once

#include <exception>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// Work the desktop hands to a thread of its own. Where the program has one thread (the browser
// page), the work runs at once on the caller's thread and its future is ready when Run returns.
class Background {
 public:
  static bool Threads();

  template <typename F>
  static std::future<std::invoke_result_t<F>> Run(F work) {
    using T = std::invoke_result_t<F>;
    if (Threads()) return std::async(std::launch::async, std::move(work));
    std::promise<T> done;
    try {
      if constexpr (std::is_void_v<T>) {
        work();
        done.set_value();
      } else {
        done.set_value(work());
      }
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return done.get_future();
  }
};

}  // namespace engine
