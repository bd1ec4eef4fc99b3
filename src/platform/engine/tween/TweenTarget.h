#pragma once

#include <memory>

#include <engine/core/Component.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>

namespace engine {

// What a tween animates: a life token (the tween stops by itself once it expires), a key that
// Tweens::Kill(target) matches, and the scene object it belongs to (Tweens::KillObject).
// A default target is never considered dead (counters, the time scale).
struct TweenTarget {
  std::weak_ptr<void> life;
  const void* key = nullptr;
  const SceneObject* object = nullptr;
  bool bound = false;  // has a life token to watch

  TweenTarget() = default;
  TweenTarget(std::weak_ptr<void> lifeToken, const void* targetKey, const SceneObject* owner = nullptr)
      : life(std::move(lifeToken)), key(targetKey), object(owner), bound(true) {}
  TweenTarget(const Transform& t)  // NOLINT: a transform is the usual target
      : TweenTarget(t.Object().LifeToken(), &t, &t.Object()) {}
  TweenTarget(const SceneObject& o)  // NOLINT
      : TweenTarget(o.LifeToken(), &o, &o) {}
  TweenTarget(const Component& c)  // NOLINT
      : TweenTarget(c.LifeToken(), &c, &c.object()) {}

  bool Dead() const { return bound && life.expired(); }
};

}  // namespace engine
