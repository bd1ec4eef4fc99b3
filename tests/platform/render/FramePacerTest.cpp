#include <gtest/gtest.h>

#include <vector>

#include <engine/render/FramePacer.h>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
using Duration = FramePacer::Duration;

constexpr Duration kPeriod = 16'666'667ns;

// Runs frames on a made-up clock: each starts when the pacer says, takes `work` to get ready,
// presents when the pacer says, and the present returns at the screen's next refresh (refreshes every
// period from t0) when it blocks, else at once.
struct Display {
  FramePacer pacer;
  Clock::time_point t0 = Clock::time_point{} + 1000s;
  Clock::time_point now = t0;
  bool blocks = true;
  std::vector<Clock::time_point> starts, presents;

  explicit Display(FramePacer::Sync sync) {
    pacer.SetPeriod(kPeriod);
    pacer.SetSync(sync);
    blocks = sync == FramePacer::Sync::Refresh;
  }
  Clock::time_point NextRefresh(Clock::time_point at) const {
    return t0 + kPeriod * ((at - t0) / kPeriod + 1);
  }
  void Frame(Duration work) {
    now = pacer.NextStart(now);  // the wait
    starts.push_back(now);
    pacer.FrameStarted(now);
    now += work;
    pacer.WorkDone(now);
    now = std::max(now, pacer.PresentAt());
    if (blocks) now = NextRefresh(now);
    presents.push_back(now);
    pacer.Presented(now);
  }
  void Frames(int n, Duration work) {
    for (int i = 0; i < n; ++i) Frame(work);
  }
};

TEST(FramePacer, WithoutVsyncFramesStartOnTheTicksOfThePeriodWhateverTheyCost) {
  Display d(FramePacer::Sync::None);
  d.Frame(3ms);
  d.Frames(5, 9ms);
  EXPECT_EQ(d.pacer.Lead(), 0ns);
  for (std::size_t i = 2; i < d.starts.size(); ++i) EXPECT_EQ(d.starts[i] - d.starts[i - 1], kPeriod);
  // A hitch (a scene load) starts the count again instead of racing through frames to catch up.
  d.now += 200ms;
  d.Frame(3ms);
  d.Frame(3ms);
  d.Frame(3ms);
  EXPECT_EQ(d.starts[d.starts.size() - 1] - d.starts[d.starts.size() - 2], kPeriod);
}

TEST(FramePacer, WithVsyncAFrameStartsItsCostAndTheMarginBeforeTheRefresh) {
  Display d(FramePacer::Sync::Refresh);
  d.Frame(4ms);  // nothing known yet: starts at once and waits in the present, as a plain loop would
  EXPECT_EQ(d.starts[0], d.t0);
  d.Frames(10, 4ms);
  EXPECT_EQ(d.pacer.Lead(), 4ms + FramePacer::kMargin);
  for (std::size_t i = 2; i < d.presents.size(); ++i) {
    EXPECT_EQ(d.presents[i] - d.presents[i - 1], kPeriod) << "frame " << i;  // no refresh missed
    // Input is read 6.5 ms before the picture goes out instead of a whole period.
    EXPECT_EQ(d.presents[i] - d.starts[i], 4ms + FramePacer::kMargin) << "frame " << i;
  }
}

TEST(FramePacer, ASlowFrameWidensTheLeadForAboutASecondAndTheLeadStaysWithinAPeriod) {
  Display d(FramePacer::Sync::Refresh);
  d.Frames(10, 4ms);
  d.Frame(9ms);
  d.Frames(5, 4ms);
  EXPECT_EQ(d.pacer.Lead(), 9ms + FramePacer::kMargin);
  d.Frames(static_cast<int>(FramePacer::kHistory), 4ms);
  EXPECT_EQ(d.pacer.Lead(), 4ms + FramePacer::kMargin);
  d.Frame(30ms);  // longer than a period: the next frames start as soon as the last one is shown
  EXPECT_EQ(d.pacer.Lead(), kPeriod);
  d.Frame(4ms);
  EXPECT_EQ(d.starts.back(), d.presents[d.presents.size() - 2]);
}

TEST(FramePacer, VsyncThatDoesNotBlockKeepsTheSteadyClock) {
  // The driver claims vsync but its presents return at once: the frames still come a period apart.
  Display d(FramePacer::Sync::Refresh);
  d.blocks = false;
  d.Frames(20, 4ms);
  for (std::size_t i = 3; i < d.starts.size(); ++i) EXPECT_EQ(d.starts[i] - d.starts[i - 1], kPeriod) << i;
}

TEST(FramePacer, WithoutAKnownRefreshFramesPresentOnTheTicksWhateverTheirCost) {
  Display d(FramePacer::Sync::Timed);
  d.Frames(10, 4ms);
  for (Duration w : {2ms, 5ms, 3ms, 5ms, 1ms}) d.Frame(w);
  for (std::size_t i = 2; i < d.presents.size(); ++i) {
    EXPECT_EQ(d.presents[i] - d.presents[i - 1], kPeriod) << "frame " << i;
    // Read its cost and the margin before its picture goes out (the 5 ms frames widen the lead).
    EXPECT_EQ(d.presents[i] - d.starts[i], (i <= 11 ? 4ms : 5ms) + FramePacer::kMargin) << "frame " << i;
  }
}

}  // namespace
}  // namespace engine
