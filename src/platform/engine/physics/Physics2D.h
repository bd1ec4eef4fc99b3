#pragma once

#include <engine/core/Vector2.h>
#include <engine/physics/LayerMask.h>

namespace engine {

class Scene;
class Collider2D;
class RigidBody2D;
class SceneObject;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};
  Vector2 normal{};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the cast's distance

  explicit operator bool() const { return collider != nullptr; }
  SceneObject* object() const;
  RigidBody2D* rigidbody() const;
};

// Queries of the current scene's physics world.
struct Physics2D {
  // The first collider on a layer of `layerMask` that the segment from `origin` along `direction`
  // (normalised here) over `distance` meets. A collider that contains the origin is hit there, at
  // distance 0. Triggers count unless the world's "queriesHitTriggers" is off.
  static RaycastHit2D Raycast(Scene& scene, Vector2 origin, Vector2 direction, float distance,
                              LayerMask layerMask = LayerMask::Everything());
  // The first collider on a layer of `layerMask` that contains `point`.
  static Collider2D* OverlapPoint(Scene& scene, Vector2 point, LayerMask layerMask = LayerMask::Everything());
};

}  // namespace engine
