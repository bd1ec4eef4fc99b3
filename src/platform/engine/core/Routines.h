#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <engine/core/Time.h>

namespace engine {

class Component;

enum class Wait { ScaledSeconds, RealSeconds, EndOfFrame };

using RoutineId = std::uint64_t;

// Timed callbacks, owned by a component: they stop when the component is destroyed or its object is
// deactivated. A wait in scaled seconds does not advance while the time scale is 0.
class Routines {
 public:
  RoutineId Start(Component* owner, Wait wait, float seconds, std::function<void()> fn);
  void Cancel(RoutineId id);
  void CancelOwnedBy(const Component* owner);
  bool Running(RoutineId id) const;
  std::size_t Count() const;

  void Tick(const Time& time);
  void RunEndOfFrame();

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    Wait wait;
    double remaining;
    std::function<void()> fn;
    bool cancelled;
  };
  void RunDue(Wait kind, const Time* time);
  std::vector<Entry> entries_;
  std::vector<Entry> added_;  // started while ticking; join after
  bool ticking_ = false;
  RoutineId next_ = 1;
};

}  // namespace engine
