#pragma once

namespace engine {

class ComponentRegistry;

// "RigidBody2D", "CircleCollider2D", "BoxCollider2D".
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
