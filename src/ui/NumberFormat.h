#pragma once

#include <locale>
#include <string>

namespace zamborra {

// Scores on screen: whole numbers with digit grouping in the program's locale's separator (12,345 or
// 12.345). A locale that groups nothing (the bare "C" locale of a build machine) falls back to commas
// in threes, so a score never shows as one long run of digits.
class NumberFormat {
 public:
  static std::string Grouped(long long value);
  static std::string Grouped(long long value, const std::locale& locale);
  // Percent of a progress value: nearest whole number, halves to even, within 0..100.
  static int Percent(float value);
};

}  // namespace zamborra
