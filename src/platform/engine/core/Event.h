#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription;

namespace detail {
// Shared between an event and its subscriptions, so either side may die first.
struct SlotBase {
  bool connected = true;
};
struct EventCore {
  std::vector<std::shared_ptr<SlotBase>> slots;
  int raising = 0;
  bool dirty = false;
  void Compact();
};
}  // namespace detail

// A scoped connection: the listener is removed when this dies.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCore> core, std::weak_ptr<detail::SlotBase> slot)
      : core_(std::move(core)), slot_(std::move(slot)) {}
  Subscription(Subscription&& o) noexcept = default;
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      core_ = std::move(o.core_);
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset();
  bool Connected() const;

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::weak_ptr<detail::SlotBase> slot_;
};

// Multicast list called in subscription order. Listeners added while it is raised wait for the next
// raise; listeners removed while it is raised are not called.
template <typename... Args>
class Event {
 public:
  Event() : core_(std::make_shared<detail::EventCore>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    core_->slots.push_back(slot);
    return Subscription(core_, slot);
  }

  bool HasSubscribers() const {
    for (auto& s : core_->slots)
      if (s->connected) return true;
    return false;
  }

  void Raise(Args... args) {
    auto core = core_;  // a listener may destroy the owner of this event
    const std::size_t count = core->slots.size();
    ++core->raising;
    for (std::size_t i = 0; i < count && i < core->slots.size(); ++i) {
      auto* slot = static_cast<Slot*>(core->slots[i].get());
      if (slot->connected) slot->fn(args...);
    }
    if (--core->raising == 0 && core->dirty) core->Compact();
  }

 private:
  struct Slot : detail::SlotBase {
    std::function<void(Args...)> fn;
  };
  std::shared_ptr<detail::EventCore> core_;
};

}  // namespace engine
