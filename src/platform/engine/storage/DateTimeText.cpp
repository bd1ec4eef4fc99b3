/*
 * Turns moments into fixed-width text and back; parsing checks the layout, then the digits, then
 * the calendar ranges, each step relying on the one before.
 */
#include <fmt/format.h>

#include <engine/storage/DateTimeText.h>

namespace engine {

namespace {
// The caller ensures that at + 1 is inside the text. A sign or space fails, and out is set only on
// success.
bool TwoDigits(std::string_view t, std::size_t at, int& out) {
  const char a = t[at], b = t[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  out = (a - '0') * 10 + (b - '0');
  return true;
}

// The month must already be 1 to 12, as it indexes the table. February has 28 days in 1900 but 29
// in 2000.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

std::string DateTimeText::Format(DateTime moment) {
  const DateTime::Civil c = moment.ToCivil();
  // Zero padding keeps the width Parse demands: year 5 becomes "0005".
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute,
                     c.second);
}

std::optional<DateTime> DateTimeText::Parse(std::string_view text, DateTime::Kind kind) {
  // yyyy-MM-dd HH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int centuries = 0, years = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!TwoDigits(text, 0, centuries) || !TwoDigits(text, 2, years) || !TwoDigits(text, 5, month) ||
      !TwoDigits(text, 8, day) || !TwoDigits(text, 11, hour) || !TwoDigits(text, 14, minute) ||
      !TwoDigits(text, 17, second))
    return std::nullopt;
  const int year = centuries * 100 + years;
  // The month is tested before DaysInMonth uses it; a leap second, 60, is refused.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  return DateTime::FromCivil(year, month, day, hour, minute, second, kind);
}

}  // namespace engine
