/*
 * Turns a span of ticks into text and back. Format splits the magnitude into days, a time of day
 * and a fraction; Parse walks the text from left to right with one position and builds the same
 * magnitude again. Both work on unsigned numbers and handle the sign apart. Parse is strict: text
 * that strays from the form gives nullopt, not a partial value.
 */
#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include <engine/storage/TimeSpanText.h>

namespace engine {

namespace {
constexpr std::uint64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr std::uint64_t kTicksPerDay = TimeSpan::kTicksPerDay;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks the length before reading, so text that ends early gives false, and out is written only
// on success.
bool TwoDigits(std::string_view t, std::size_t at, std::uint64_t& out) {
  if (at + 2 > t.size() || !IsDigit(t[at]) || !IsDigit(t[at + 1])) return false;
  out = static_cast<std::uint64_t>((t[at] - '0') * 10 + (t[at + 1] - '0'));
  return true;
}
}  // namespace

std::string TimeSpanText::Format(TimeSpan span) {
  const bool negative = span.ticks < 0;
  // Unsigned so that the most negative span has a magnitude too.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(span.ticks) : static_cast<std::uint64_t>(span.ticks);
  const std::uint64_t days = magnitude / kTicksPerDay;
  const std::uint64_t inDay = magnitude % kTicksPerDay;
  const std::uint64_t secs = inDay / kTicksPerSecond;
  const std::uint64_t fraction = inDay % kTicksPerSecond;

  fmt::memory_buffer out;
  if (negative) out.push_back('-');
  if (days > 0) fmt::format_to(std::back_inserter(out), "{}.", days);
  // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
  fmt::format_to(std::back_inserter(out), "{:02}:{:02}:{:02}", secs / 3600, secs / 60 % 60, secs % 60);
  if (fraction > 0) fmt::format_to(std::back_inserter(out), ".{:07}", fraction);
  return fmt::to_string(out);
}

std::optional<TimeSpan> TimeSpanText::Parse(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) at = 1;

  // Days are the digits before a '.' that comes ahead of the first ':'.
  std::uint64_t days = 0;
  const std::size_t colon = text.find(':', at);
  const std::size_t dot = text.find('.', at);
  if (colon == std::string_view::npos) return std::nullopt;
  // In "1.02:00:00" the dot (1) comes before the colon (4), so days are read; in "00:00:05.5" it
  // comes after and belongs to the fraction.
  if (dot != std::string_view::npos && dot < colon) {
    if (dot == at) return std::nullopt;
    for (; at < dot; ++at) {
      if (!IsDigit(text[at])) return std::nullopt;
      days = days * 10 + static_cast<std::uint64_t>(text[at] - '0');
      // Checked after each digit, so a long run of digits is refused before days, or its product
      // with kTicksPerDay below, can overflow.
      if (days > std::numeric_limits<std::int64_t>::max() / kTicksPerDay) return std::nullopt;
    }
    ++at;
  }

  std::uint64_t hours = 0, minutes = 0, seconds = 0;
  if (!TwoDigits(text, at, hours) || at + 2 >= text.size() || text[at + 2] != ':' ||
      !TwoDigits(text, at + 3, minutes) || at + 5 >= text.size() || text[at + 5] != ':' ||
      !TwoDigits(text, at + 6, seconds))
    return std::nullopt;
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  at += 8;

  std::uint64_t fraction = 0;
  if (at < text.size()) {
    if (text[at] != '.') return std::nullopt;
    ++at;
    const std::size_t digits = text.size() - at;
    if (digits < 1 || digits > 7) return std::nullopt;
    // Pads on the right to seven digits, which count ticks: ".5" becomes 5 and then grows tenfold
    // six times to 5000000.
    for (std::size_t i = 0; i < 7; ++i) {
      fraction *= 10;
      if (i < digits) {
        if (!IsDigit(text[at + i])) return std::nullopt;
        fraction += static_cast<std::uint64_t>(text[at + i] - '0');
      }
    }
  }

  const std::uint64_t magnitude =
      days * kTicksPerDay + ((hours * 60 + minutes) * 60 + seconds) * kTicksPerSecond + fraction;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The negative side reaches one tick further than the positive one.
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  // Negated in unsigned arithmetic so that the most negative span reads back too.
  return TimeSpan{static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

}  // namespace engine
