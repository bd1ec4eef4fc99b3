/*
 * Registers the rigid body and the two concrete collider shapes under their names; Collider2D
 * itself is abstract and cannot be created.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<RigidBody2D>("RigidBody2D");
  registry.Add<CircleCollider2D>("CircleCollider2D");
  registry.Add<BoxCollider2D>("BoxCollider2D");
}

}  // namespace engine
