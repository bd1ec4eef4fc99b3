/*
 * Derives universal and local time from the system clock, or from a pinned moment once frozen; the
 * offset is added in both cases.
 */
#include <chrono>
#include <ctime>

#include <engine/core/Clock.h>

namespace engine {

DateTime Clock::UtcNow() const {
  if (frozen_) return frozenAt_ + offset_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds become 100 ns ticks, dropping the remainder: 1,550 ns gives 15.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime{DateTime::kUnixEpochTicks + ticks, DateTime::Kind::Utc} + offset_;
}

DateTime Clock::Now() const {
  DateTime utc = UtcNow();
  return DateTime{(utc + LocalOffsetAt(utc)).ticks, DateTime::Kind::Local};
}

void Clock::Freeze(DateTime utc) {
  frozen_ = true;
  frozenAt_ = DateTime{utc.ticks, DateTime::Kind::Utc};
  // A leftover offset would shift the pinned moment, so it starts again from zero.
  offset_ = {};
}

TimeSpan Clock::LocalOffsetAt(DateTime utc) {
  const std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
  std::tm local{};
  localtime_r(&t, &local);
  return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

}  // namespace engine
