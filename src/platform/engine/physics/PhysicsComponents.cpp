/*
 * Registers the rigid body and the two collider component types with the registry, each under a
 * string equal to its class name.
 */
#include <engine/core/ComponentRegistry.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/PhysicsComponents.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<RigidBody2D>("RigidBody2D");
  registry.Add<CircleCollider2D>("CircleCollider2D");
  registry.Add<BoxCollider2D>("BoxCollider2D");
}

}  // namespace engine
