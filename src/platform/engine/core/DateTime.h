/*
 * Keeps a moment as an integer tick count with a kind beside it. Adding or subtracting a TimeSpan
 * preserves the kind, which is only a label: no operation here converts between local and
 * universal time.
 */
#pragma once

#include <cstdint>

#include <engine/core/TimeSpan.h>

namespace engine {

// A calendar moment in ticks of 100 ns since 0001-01-01 00:00:00, marked local or universal.
struct DateTime {
  enum class Kind { Local, Utc };

  std::int64_t ticks = 0;
  Kind kind = Kind::Local;

  // Ticks from 0001-01-01 to the Unix epoch.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second, Kind kind);
  static constexpr DateTime FromUnixSeconds(double seconds, Kind kind) {
    return {kUnixEpochTicks + static_cast<std::int64_t>(seconds * TimeSpan::kTicksPerSecond), kind};
  }
  constexpr double ToUnixSeconds() const {
    // A double is exact for whole numbers only up to 2^53, so present-day tick counts, near
    // 1.7e16, can lose their last tick.
    return static_cast<double>(ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  }

  struct Civil {
    int year, month, day, hour, minute, second;
    std::int64_t subSecondTicks;
  };
  Civil ToCivil() const;

  constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
  constexpr DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
  // Kinds are ignored, so mixing local and universal leaves the zone offset in the result.
  constexpr TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  constexpr bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
  // Ordering ignores the kind but equality does not: equal ticks of different kinds are neither
  // less nor equal.
  constexpr bool operator<(const DateTime& o) const { return ticks < o.ticks; }
};

}  // namespace engine
