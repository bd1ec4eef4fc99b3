#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <engine/core/ProgramLocale.h>

#include "base/StringUtils.h"
#include "support/ZamborraBinary.h"
#include "ui/NumberFormat.h"

namespace zamborra {
namespace {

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

// The locale comes from the environment at start and serves both formats: a German player sees "1,5K"
// coins beside a score of "2.510".
// de_DE.UTF-8 is compiled into a private folder for the test, since build machines often carry only C.
TEST(StringUtilsTest, BothNumberFormatsFollowThePlayersLocale) {
  testing::TempDir dir;
  const std::string compile = "localedef -c -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << "could not compile de_DE.UTF-8 (package locales)";
  ASSERT_EQ(setenv("LOCPATH", dir.path().c_str(), 1), 0);
  const struct {
    const char* lcAll;
    const char* name;
    const char* compact;
    const char* score;
  } cases[] = {
      {"de_DE.UTF-8", "de_DE.UTF-8", "1,5K", "2.510"},
      {"C", "C", "1.5K", "2,510"},  // C groups nothing: commas, so a score is never one run of digits
      {"xx_NOWHERE.UTF-8", "C", "1.5K", "2,510"},  // not installed: the C conventions
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcAll);
    setenv("LC_ALL", c.lcAll, 1);
    EXPECT_EQ(engine::ProgramLocale::SetFromEnvironment(), c.name);
    EXPECT_EQ(StringUtils::GetFormattedIntToString(1500), c.compact);
    EXPECT_EQ(NumberFormat::Grouped(2510), c.score);
    EXPECT_EQ(StringUtils::GetFormattedIntToString(12'300'000), std::string("12") + c.compact[1] + "3M");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5) << "data parsing keeps the C decimal mark";
  }
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  engine::ProgramLocale::Reset();
}

}  // namespace
}  // namespace zamborra
