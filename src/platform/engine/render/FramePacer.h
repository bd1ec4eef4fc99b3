#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace engine {

// When the window's next frame starts and when it presents. Input is read at the start of a frame, so
// with vsync the frame starts as late as it can and still be ready in time: its recent cost and a
// margin before the refresh. Without vsync frames start on the ticks of the period, as before.
//
// Only arithmetic on the times it is given, so tests drive it with their own clock.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Duration = std::chrono::nanoseconds;

  enum class Sync {
    None,     // presents go out at once: frames start on the ticks of the period
    Refresh,  // presents wait for the screen's refresh, found from when the last one returned
    Timed,    // vsync on a screen that does not say its refresh: frames present on the ticks
  };

  // Kept between the end of the frame's work and the refresh: the swap itself and a late wake-up.
  static constexpr Duration kMargin = std::chrono::microseconds(2500);
  // Frames whose cost the lead follows (about a second).
  static constexpr std::size_t kHistory = 64;

  void SetPeriod(Duration period) { period_ = period; }
  void SetSync(Sync sync) { sync_ = sync; }
  Duration Period() const { return period_; }

  // When the next frame should start, seen from `now` (never before it).
  Clock::time_point NextStart(Clock::time_point now) const;
  // When the frame that is ready should present (in the past: at once).
  Clock::time_point PresentAt() const {
    return sync_ == Sync::Timed && anchored_ ? due_ : Clock::time_point{};
  }
  // The frame started (its input is read now); its work was done (drawn, ready to present); the
  // present returned.
  void FrameStarted(Clock::time_point at) { started_ = at; }
  void WorkDone(Clock::time_point at);
  void Presented(Clock::time_point at);

  // How long before the refresh a frame starts: none without vsync, else the most a recent frame took
  // to get ready plus the margin, at most a period (the frame then starts as soon as the last one is
  // out, as with a plain blocking present).
  Duration Lead() const;

 private:
  Duration period_ = std::chrono::nanoseconds(1'000'000'000LL / 60);
  Sync sync_ = Sync::None;
  bool anchored_ = false;  // a frame has been presented, so due_ means something
  Clock::time_point due_{};
  Clock::time_point started_{};
  std::array<Duration, kHistory> work_{};
  std::size_t frames_ = 0;
};

}  // namespace engine
