#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Named questions a script of the host may ask the program (the browser page's tests read the game's
// state through them). Where there is no such host, nothing is exposed.
class ScriptHook {
 public:
  static void Expose(std::string_view name, std::function<std::string()> answer);
};

}  // namespace engine
