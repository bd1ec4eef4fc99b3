#pragma once

#include <engine/core/DateTime.h>

namespace engine {

// The wall clock the game reads. Real time plus an offset that tests and replays can set and advance.
class Clock {
 public:
  // The largest offset a test or replay may set, 100 years either way: far enough for any absence the
  // game pays for, and every stored date stays a real calendar date.
  static constexpr double kMaxOffsetSeconds = 100.0 * 365.25 * 24 * 60 * 60;
  static bool OffsetAllowed(double seconds) {
    return seconds >= -kMaxOffsetSeconds && seconds <= kMaxOffsetSeconds;
  }

  DateTime UtcNow() const;
  DateTime Now() const;  // local time

  void Advance(TimeSpan by) { offset_ = offset_ + by; }
  TimeSpan Offset() const { return offset_; }
  void SetOffset(TimeSpan offset) { offset_ = offset; }
  // Pins the clock: from now on it stands at `utc` until advanced (deterministic runs).
  void Freeze(DateTime utc);
  bool Frozen() const { return frozen_; }
  // The local offset from universal time at a universal moment.
  static TimeSpan LocalOffsetAt(DateTime utc);

 private:
  TimeSpan offset_{};
  bool frozen_ = false;
  DateTime frozenAt_{};
};

}  // namespace engine
