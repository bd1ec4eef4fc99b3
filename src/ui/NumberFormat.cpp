/*
 * Prepares numbers for the screen without keeping any state: Grouped writes an integer with a
 * locale's digit separators, and Percent turns a progress value into a bounded whole number.
 */
#include "ui/NumberFormat.h"

#include <climits>
#include <cmath>

namespace zamborra {

std::string NumberFormat::Grouped(long long value) {
  return Grouped(value, std::locale());  // the player's, set at start
}

std::string NumberFormat::Grouped(long long value, const std::locale& locale) {
  const auto& punct = std::use_facet<std::numpunct<char>>(locale);
  std::string grouping = punct.grouping();
  char separator = punct.thousands_sep();
  if (grouping.empty() || grouping[0] <= 0) {
    grouping.assign(1, '\3');
    separator = ',';
  }
  const bool negative = value < 0;
  // Negating as unsigned keeps the smallest long long valid, since its positive counterpart does
  // not fit in a long long.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 2);
  // Walk from the right, one group size at a time; the last group size repeats.
  std::size_t groupIndex = 0;
  int inGroup = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const int size = static_cast<unsigned char>(grouping[groupIndex]);
    // A group size of CHAR_MAX ends the grouping. With groups of three, 1234567 is built backwards
    // as 765,432,1 and reversed on return.
    if (inGroup == size && size > 0 && size != CHAR_MAX) {
      out.push_back(separator);
      inGroup = 0;
      if (groupIndex + 1 < grouping.size()) ++groupIndex;
    }
    out.push_back(digits[i]);
    ++inGroup;
  }
  if (negative) out.push_back('-');
  return {out.rbegin(), out.rend()};
}

int NumberFormat::Percent(float value) {
  const float rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  // The negated comparison also sends NaN to 0.
  if (!(rounded > 0.0f)) return 0;
  if (rounded > 100.0f) return 100;
  return static_cast<int>(rounded);
}

}  // namespace zamborra
