#include <algorithm>

#include <engine/render/FramePacer.h>

namespace engine {

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point now) const {
  if (!anchored_) return now;
  return std::max(now, due_ - Lead());
}

void FramePacer::WorkDone(Clock::time_point at) {
  if (started_ == Clock::time_point{} || at < started_) return;
  work_[frames_ % kHistory] = at - started_;
  ++frames_;
}

void FramePacer::Presented(Clock::time_point at) {
  // A present that returned about when the refresh was due waited for it (or for a later one, when
  // the frame ran late): the next refresh is a period on. One that returned well before did not wait.
  const Duration early = std::chrono::microseconds(1000);
  if (!anchored_ || (sync_ == Sync::Refresh && at >= due_ - early)) {
    due_ = at + period_;
  } else {
    due_ += period_;
    // After a hitch, count again from now instead of racing to catch up.
    if (due_ < at - period_) due_ = at;
  }
  anchored_ = true;
}

FramePacer::Duration FramePacer::Lead() const {
  if (sync_ == Sync::None) return Duration::zero();
  if (frames_ == 0) return period_;
  const std::size_t n = std::min(frames_, kHistory);
  const Duration most = *std::max_element(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(n));
  return std::min(period_, most + kMargin);
}

}  // namespace engine
