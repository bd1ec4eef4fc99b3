/*
 * Checks the short number format against a table of boundary values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/StringUtils.h"

namespace zamborra {
namespace {

// The suffix follows the integer but the digits come from a float: 999999999 is still under the
// fixed 999M range, yet rounds to 1000000000 and prints 1000M. From 1000000000 on the text stays
// 999M.
TEST(StringUtilsTest, CompactFormatCutsToOneDecimal) {
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {-5000, "-5000"},  // negatives are never shortened
      {INT_MIN, "-2147483648"},
      {1000, "1K"},
      {1050, "1K"},
      {1099, "1K"},
      {1100, "1.1K"},
      {1250, "1.2K"},
      {1999, "1.9K"},  // cut, not rounded
      {5000, "5K"},
      {12345, "12.3K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {123456789, "123.4M"},
      {99999999, "100M"},    // single precision first
      {999999999, "1000M"},  // likewise
      {1000000000, "999M"},
      {2000000000, "999M"},
      {INT_MAX, "999M"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::GetFormattedIntToString(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace zamborra
