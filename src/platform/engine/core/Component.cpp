/*
 * Connects a component to its scene and engine, both reached through object_, so these calls need
 * a component that is already attached. Timed callbacks go to the engine's routines with this
 * component as their owner, which lets StopAllRoutines cancel them together.
 */
#include <engine/core/Component.h>
#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

namespace engine {

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}
const Time& Component::time() const {
  return engine().time();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  object_->CountSwitch();
  // On an inactive object or a destroyed component only the flag changes, and the scene is not
  // told.
  const bool objectActive = object_->activeInHierarchy() && !destroyed_;
  // Deactivate runs before the flag is cleared and Activate after it is set, so the scene sees an
  // enabled component in both calls.
  if (!enabled && objectActive) scene().Deactivate(*this);
  enabled_ = enabled;
  if (enabled && objectActive) scene().Activate(*this);
}

RoutineId Component::StartRoutine(float scaledSeconds, std::function<void()> fn) {
  return engine().routines().Start(this, Wait::ScaledSeconds, scaledSeconds, std::move(fn));
}

RoutineId Component::StartRoutineRealtime(float realSeconds, std::function<void()> fn) {
  return engine().routines().Start(this, Wait::RealSeconds, realSeconds, std::move(fn));
}

RoutineId Component::AtEndOfFrame(std::function<void()> fn) {
  return engine().routines().Start(this, Wait::EndOfFrame, 0.0f, std::move(fn));
}

void Component::StopRoutine(RoutineId id) {
  engine().routines().Cancel(id);
}

void Component::StopAllRoutines() {
  engine().routines().CancelOwnedBy(this);
}

}  // namespace engine
