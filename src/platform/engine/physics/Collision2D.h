#pragma once

#include <engine/core/Vector2.h>

namespace engine {

class Collider2D;
class RigidBody2D;
class SceneObject;

// The beginning of a contact between two solid colliders, as seen by one of the two objects.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  SceneObject* object = nullptr;        // the other object (the one its collider sits on)
  RigidBody2D* rigidbody = nullptr;     // the other collider's body, if it has one
  int layer = 0;                        // the other object's physics layer
  Vector2 point{};                      // a world point where the two touch
  Vector2 normal{};                     // from this collider towards the other
  Vector2 relativeVelocity{};           // the other body's velocity minus this one's, before impact
};

}  // namespace engine
