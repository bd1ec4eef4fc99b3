#pragma once

#include <string>

namespace engine {

// The player's conventions for numbers on screen (digit grouping, decimal mark), taken from the
// environment (LC_ALL, LC_NUMERIC, LANG) once at start and kept as the global C++ locale, which the
// number formats read. The C library's numeric conventions stay "C", so nothing that reads or writes
// data files ever depends on the player's decimal mark.
class ProgramLocale {
 public:
  // Returns the name of the locale now in use; an unknown or unavailable one leaves "C".
  static std::string SetFromEnvironment();
  // Back to "C" everywhere (tests that changed it).
  static void Reset();
  // The decimal mark of the global C++ locale.
  static char DecimalPoint();
};

}  // namespace engine
