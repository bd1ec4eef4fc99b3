/*
 * Checks how an event calls its subscribers and how a subscription's lifetime controls that.
 * Subscribing returns a handle, and resetting or destroying the handle ends the calls. The tests
 * cover order, changes made by a subscriber in the middle of a raise, and a handle that outlives
 * its event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <engine/core/Event.h>

namespace engine {
namespace {

TEST(EventTest, CalledInSubscriptionOrderAndOnlyWhileSubscribed) {
  Event<int> e;
  std::vector<int> seen;
  EXPECT_FALSE(e.HasSubscribers());
  auto a = e.Subscribe([&](int v) { seen.push_back(v * 10 + 1); });
  auto b = e.Subscribe([&](int v) { seen.push_back(v * 10 + 2); });
  EXPECT_TRUE(e.HasSubscribers());
  e.Raise(1);
  a.Reset();
  e.Raise(2);
  // Each entry is the raised value times ten plus the subscriber's number: 11 and 12 from the
  // first raise, then just 22 once the first subscriber has gone.
  EXPECT_EQ(seen, (std::vector<int>{11, 12, 22}));
}

TEST(EventTest, ASubscriberDestroyedBeforeTheRaiseIsNeverCalled) {
  Event<> e;
  int calls = 0;
  {
    auto owner = std::make_unique<Subscription>(e.Subscribe([&] { ++calls; }));
  }
  e.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, UnsubscribingAndSubscribingWhileRaisingIsSafe) {
  Event<> e;
  std::vector<int> seen;
  std::optional<Subscription> second;
  Subscription late;
  auto first = e.Subscribe([&] {
    seen.push_back(1);
    second.reset();  // removes a listener not yet called
    // The check keeps the second raise from replacing the subscription with a new one.
    if (!late.Connected()) late = e.Subscribe([&] { seen.push_back(3); });  // waits for the next raise
  });
  second.emplace(e.Subscribe([&] { seen.push_back(2); }));
  e.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  seen.clear();
  e.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  // The handle has to notice that its event is gone, or the reset below would reach into a
  // destroyed object.
  EXPECT_FALSE(s.Connected());
  s.Reset();
}

}  // namespace
}  // namespace engine
