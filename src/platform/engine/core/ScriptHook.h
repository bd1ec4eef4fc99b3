#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Named calls a script of the host may make into the program, with a text argument and a text answer
// (the browser page reads the game's state and reports its storage through them). Where there is no
// such host, nothing is exposed.
class ScriptHook {
 public:
  static void Expose(std::string_view name, std::function<std::string(std::string_view)> answer);
};

}  // namespace engine
