#pragma once

#include <string>

namespace engine {

// Finds the game's font file: League Spartan Bold, else DejaVu Sans Bold. The desktop asks the
// system's font configuration; the browser page opens the copies bundled with it.
class FontLocator {
 public:
  struct Match {
    std::string path;  // empty: neither is there
    std::string family;
  };
  static Match Locate();
};

}  // namespace engine
