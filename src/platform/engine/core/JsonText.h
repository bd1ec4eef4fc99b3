#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace engine {

// Parses JSON text from outside (scene and data files, replays, stored records) with a bound on its
// nesting: the library parses any depth, but writing, copying or walking a value recurses once per
// level, so a hostile file nested 100,000 deep would overflow the stack later on.
class JsonText {
 public:
  // The text is not JSON or nests too deeply; the message says which, never the source (callers add it).
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Deepest nesting of arrays and objects in the text (strings are skipped; a bare value is 0).
  static int Depth(std::string_view text);
  // Throws Error for text that is not JSON or nests deeper than `maxDepth`.
  static nlohmann::json Parse(std::string_view text, int maxDepth);
};

}  // namespace engine
