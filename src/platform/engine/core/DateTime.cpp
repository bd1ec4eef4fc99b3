/*
 * Converts between calendar fields and ticks by way of whole days since 1970. Both directions
 * count years from March, which puts the leap day last, and group them in 400-year eras of 146,097
 * days. Fields are not range-checked.
 */
#include <engine/core/DateTime.h>

namespace engine {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year before: 1970-01-01 counts in 1969.
  y -= m <= 2;
  // Shifting negative years by 399 makes the division round down, so yoe stays in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 1 January gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365, or the last day of a leap year would spill
  // into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, Kind kind) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return {kUnixEpochTicks + secs * TimeSpan::kTicksPerSecond, kind};
}

DateTime::Civil DateTime::ToCivil() const {
  std::int64_t since = ticks - kUnixEpochTicks;
  std::int64_t secs = since / TimeSpan::kTicksPerSecond;
  std::int64_t sub = since % TimeSpan::kTicksPerSecond;
  // Division truncates toward zero, so moments before 1970 borrow a second: one tick before the
  // epoch becomes second -1 with 9,999,999 ticks.
  if (sub < 0) {
    sub += TimeSpan::kTicksPerSecond;
    --secs;
  }
  std::int64_t days = secs / 86400;
  std::int64_t rem = secs % 86400;
  // The same borrow for days: second -1 becomes day -1 at 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  Civil c{};
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rem / 3600);
  c.minute = static_cast<int>(rem / 60 % 60);
  c.second = static_cast<int>(rem % 60);
  c.subSecondTicks = sub;
  return c;
}

}  // namespace engine
