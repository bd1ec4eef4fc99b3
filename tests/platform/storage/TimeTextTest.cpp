/*
 * Pins the text forms of DateTime and TimeSpan by formatting fixed values, comparing the text
 * exactly and parsing it back to the same ticks. Parsing yields an optional result, and the tables
 * of bad input require it to be empty for anything outside the one accepted form, whether the
 * shape is wrong or a field is out of range.
 */
#include <gtest/gtest.h>

#include <string>

#include <engine/storage/DateTimeText.h>
#include <engine/storage/TimeSpanText.h>

namespace engine {
namespace {

using Kind = DateTime::Kind;

TEST(DateTimeTextTest, WritesTheInvariantFormAndReadsItBackToTheSecond) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  // The rows cover a leap day, the last second of a year and year 1, which must be padded to four
  // digits.
  for (const Case& c : {Case{2026, 12, 22, 18, 48, 40, "2026-12-22 18:48:40"},
                        Case{2024, 2, 29, 0, 0, 0, "2024-02-29 00:00:00"},
                        Case{1999, 12, 31, 23, 59, 59, "1999-12-31 23:59:59"},
                        Case{1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"}}) {
    SCOPED_TRACE(c.text);
    const DateTime moment = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, Kind::Utc);
    EXPECT_EQ(DateTimeText::Format(moment), c.text);
    // The kind comes from the key, not the text.
    for (Kind kind : {Kind::Local, Kind::Utc}) {
      // The same text must give the same ticks for both kinds, so parsing only labels the moment
      // and applies no time zone shift.
      const auto back = DateTimeText::Parse(c.text, kind);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->ticks, moment.ticks);
      EXPECT_EQ(back->kind, kind);
    }
  }
}

TEST(DateTimeTextTest, DropsTheFractionOfASecond) {
  // 9'999'999 ticks is one short of a full second, so rounding instead of cutting would print 41
  // seconds.
  const DateTime moment = DateTime::FromCivil(2026, 12, 22, 18, 48, 40, Kind::Local) + TimeSpan{9'999'999};
  EXPECT_EQ(DateTimeText::Format(moment), "2026-12-22 18:48:40");
  // The fraction is gone from the text, so the result is compared with the whole second and not
  // with moment.
  EXPECT_EQ(DateTimeText::Parse(DateTimeText::Format(moment), Kind::Local)->ticks,
            DateTime::FromCivil(2026, 12, 22, 18, 48, 40, Kind::Local).ticks);
}

TEST(DateTimeTextTest, AnythingElseReadsAsAbsent) {
  // Several rows have the right length and fail on one character or one field. "+026" is such a
  // case: a lenient number reader would take it as 26. The year 1900 divides by 100 but not by
  // 400, so it has no 29 February.
  for (const char* text : {
           "",
           "2026-12-22",
           "2026-12-22 18:48",
           "2026-12-22T18:48:40",   // another separator
           "2026-12-22 18:48:40Z",  // a zone marker
           " 2026-12-22 18:48:40",  // padding
           "22/12/2026 18:48:40",   // a culture's short date
           "12/22/2026 6:48:40 PM",
           "2026-13-01 00:00:00",  // month 13
           "2026-00-10 00:00:00",
           "2026-02-29 00:00:00",  // not a leap year
           "1900-02-29 00:00:00",  // century rule
           "2026-04-31 00:00:00",
           "2026-12-00 00:00:00",
           "0000-01-01 00:00:00",
           "2026-12-22 24:00:00",
           "2026-12-22 18:60:00",
           "2026-12-22 18:48:60",  // no leap seconds
           "2026-12-22 18:48:4x",
           "+026-12-22 18:48:40",
       }) {
    // The quotes make an empty or padded text visible in the failure message.
    EXPECT_FALSE(DateTimeText::Parse(text, Kind::Local).has_value()) << '"' << text << '"';
  }
}

TEST(TimeSpanTextTest, WritesTheConstantFormAndReadsItBack) {
  constexpr std::int64_t s = TimeSpan::kTicksPerSecond;
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  // Days appear only when there are any, and the fraction is either absent or seven digits: 5 * s
  // + s / 2 is 55,000,000 ticks and prints as "00:00:05.5000000". A single leading minus covers
  // all the parts. The smallest int64 has no positive counterpart, so simply negating it before
  // splitting it into fields would overflow.
  for (const Case& c : {
           Case{0, "00:00:00"},
           Case{TimeSpan::kTicksPerDay + 2 * TimeSpan::kTicksPerHour, "1.02:00:00"},
           Case{5 * s + s / 2, "00:00:05.5000000"},
           Case{-5 * s, "-00:00:05"},
           Case{-(TimeSpan::kTicksPerDay + s + 1), "-1.00:00:01.0000001"},
           Case{1, "00:00:00.0000001"},
           Case{23 * TimeSpan::kTicksPerHour + 59 * TimeSpan::kTicksPerMinute + 59 * s, "23:59:59"},
           Case{365 * TimeSpan::kTicksPerDay, "365.00:00:00"},
           Case{std::numeric_limits<std::int64_t>::max(), "10675199.02:48:05.4775807"},
           Case{std::numeric_limits<std::int64_t>::min(), "-10675199.02:48:05.4775808"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeSpanText::Format(TimeSpan{c.ticks}), c.text);
    const auto back = TimeSpanText::Parse(c.text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ticks, c.ticks);
  }
}

// Digits count from the left, as in a decimal fraction: ".5" is 5,000,000 ticks, not 5. In the
// second text every whole field is zero, so the sign has to be kept apart from them or it would be
// lost.
TEST(TimeSpanTextTest, ReadsAShorterFractionAsTenMillionths) {
  EXPECT_EQ(TimeSpanText::Parse("00:00:05.5")->ticks, 55'000'000);
  EXPECT_EQ(TimeSpanText::Parse("-00:00:00.25")->ticks, -2'500'000);
}

TEST(TimeSpanTextTest, AnythingElseReadsAsAbsent) {
  // The last two rows are well formed but too large. The final one is a single tick above the
  // largest int64 and is valid only with a minus in front, so the range check has to take the sign
  // into account.
  for (const char* text : {
           "",
           "-",
           "5",
           "00:05",
           "0:00:05",  // hours are two digits
           "00:0:05",
           "00:00:5",
           "24:00:00",  // a day is written as days
           "00:60:00",
           "00:00:60",
           "1:02:00:00",  // days end with a point
           ".02:00:00",
           "1.02:00",
           "00:00:05.",
           "00:00:05.55555555",  // eight digits
           "00:00:05,5000000",   // a culture's decimal mark
           "00:00:05.5x",
           " 00:00:05",
           "00:00:05 ",
           "+00:00:05",
           "--00:00:05",
           "1a.00:00:00",
           "99999999.00:00:00",  // beyond the tick range
           "10675199.02:48:05.4775808",
       }) {
    EXPECT_FALSE(TimeSpanText::Parse(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine
