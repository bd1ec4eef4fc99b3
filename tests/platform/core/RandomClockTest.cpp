/*
 * Checks the random generator, the calendar conversion and the clock, each without an engine. The
 * random tests draw many values and check the range and the repeat for equal seeds. The date tests
 * convert calendar fields to ticks and back, and the clock test freezes the time before moving it,
 * so the result does not depend on when it runs.
 */
#include <gtest/gtest.h>

#include <set>

#include <engine/core/Clock.h>
#include <engine/core/DateTime.h>
#include <engine/core/Random.h>

namespace engine {
namespace {

TEST(RandomTest, IntegerRangeIncludesBothEndsAndSeedRepeats) {
  Random r(42);
  std::set<int> seen;
  // With three possible values, 2000 draws make it practically impossible for one of them not to
  // turn up.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 5);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(r.Range(7, 7), 7);
  // Two generators with the same seed must stay in step, draw after draw.
  Random a(9), b(9);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, FloatRangeStaysInside) {
  Random r(1);
  for (int i = 0; i < 2000; ++i) {
    float v = r.Range(0.4f, 0.8f);
    ASSERT_GE(v, 0.4f);
    ASSERT_LE(v, 0.8f);
  }
}

TEST(DateTimeTest, CivilRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // Covers a leap day, the last second of a year and the earliest date.
  for (Case c : {Case{2026, 12, 22, 18, 48, 40}, Case{2024, 2, 29, 0, 0, 0}, Case{1999, 12, 31, 23, 59, 59},
                 Case{1, 1, 1, 0, 0, 0}}) {
    DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTime::Kind::Utc);
    auto civil = t.ToCivil();
    EXPECT_EQ(civil.year, c.y);
    EXPECT_EQ(civil.month, c.mo);
    EXPECT_EQ(civil.day, c.d);
    EXPECT_EQ(civil.hour, c.h);
    EXPECT_EQ(civil.minute, c.mi);
    EXPECT_EQ(civil.second, c.s);
  }
  // Ticks count from the first day of year 1.
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1, 0, 0, 0, DateTime::Kind::Utc).ticks, 0);
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1, 0, 0, 0, DateTime::Kind::Utc).ticks, DateTime::kUnixEpochTicks);
}

TEST(ClockTest, AdvanceMovesBothLocalAndUniversalTime) {
  Clock clock;
  clock.Freeze(DateTime::FromCivil(2026, 12, 22, 12, 0, 0, DateTime::Kind::Utc));
  DateTime before = clock.UtcNow();
  DateTime localBefore = clock.Now();
  clock.Advance(TimeSpan::FromHours(3));
  EXPECT_EQ((clock.UtcNow() - before).TotalHours(), 3.0);
  EXPECT_EQ(clock.Now().kind, DateTime::Kind::Local);
  // A zone change shifts local time by up to an hour; the extra 0.01 leaves room for rounding.
  EXPECT_NEAR((clock.Now() - localBefore).TotalHours(), 3.0, 1.01);  // a zone change may fall in between
}

}  // namespace
}  // namespace engine
