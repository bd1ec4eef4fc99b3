/*
 * Removes disconnected listeners. During a raise a subscription only clears its flag and marks the
 * list dirty, because erasing would shift the slots under the running loop.
 */
#include <algorithm>

#include <engine/core/Event.h>

namespace engine {

void detail::EventCore::Compact() {
  std::erase_if(slots, [](const std::shared_ptr<SlotBase>& s) { return !s->connected; });
  dirty = false;
}

void Subscription::Reset() {
  if (auto slot = slot_.lock()) {
    slot->connected = false;
    if (auto core = core_.lock()) {
      if (core->raising > 0)
        core->dirty = true;
      else
        core->Compact();
    }
  }
  slot_.reset();
  core_.reset();
}

bool Subscription::Connected() const {
  auto slot = slot_.lock();
  return slot && slot->connected;
}

}  // namespace engine
