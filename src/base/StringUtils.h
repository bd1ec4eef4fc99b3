#pragma once

#include <cstdint>
#include <string>

namespace zamborra {

// The compact amount format of small labels: 999, 1.2K, 12.3M (one decimal at most, cut, never rounded);
// and the capitals of the interface for texts the game keeps in lower case.
class StringUtils {
 public:
  static std::string GetFormattedIntToString(std::int32_t value);
  static std::string ToUpper(std::string text);
};

}  // namespace zamborra
