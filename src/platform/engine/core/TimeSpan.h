#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A signed duration in ticks of 100 ns (the resolution of the stored time-span text).
struct TimeSpan {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  std::int64_t ticks = 0;

  // Saturating: a span beyond the tick range (or NaN, taken as 0) would be undefined as an integer.
  static constexpr TimeSpan FromTicks(double t) {
    constexpr double kLimit = 9.2e18;  // just inside the int64 range
    return {t != t         ? 0
            : t >= kLimit  ? static_cast<std::int64_t>(kLimit)
            : t <= -kLimit ? -static_cast<std::int64_t>(kLimit)
                           : static_cast<std::int64_t>(t)};
  }
  static constexpr TimeSpan FromSeconds(double s) { return FromTicks(s * kTicksPerSecond); }
  static constexpr TimeSpan FromHours(double h) { return FromTicks(h * kTicksPerHour); }
  static constexpr TimeSpan FromDays(double d) { return FromTicks(d * kTicksPerDay); }

  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  // Components as the clock shows them (all carry the span's sign).
  constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

}  // namespace engine
