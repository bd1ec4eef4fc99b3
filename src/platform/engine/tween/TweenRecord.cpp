/*
 * Returns a record to its defaults for reuse in the pool, leaving generation alone because handles
 * are checked against it.
 */
#include <engine/tween/TweenRecord.h>

namespace engine {

void TweenRecord::Reset() {
  inUse = killed = started = completed = unscaled = relative = from = hasStart = snapping = nested = false;
  kind = TweenKind::Value;
  target = TweenTarget{};
  id.clear();
  // Destroys the getter and setter along with whatever they captured.
  access.emplace<std::monostate>();
  start = end = TweenValue{};
  duration = delay = 0;
  loops = 1;
  loopType = LoopType::Restart;
  ease = kDefaultEase;
  elapsed = 0;
  cycle = 0;
  strength = Vector3{};
  vibrato = 10;
  elasticity = 1;
  randomness = 90;
  fadeOut = true;
  waypoints.clear();
  entries.clear();
  span = appendEnd = 0;
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
}

}  // namespace engine
