#pragma once

#include <box2d/box2d.h>

#include <memory>

namespace engine {
class PhysicsWorld;
}

// The anchor of the physics rows: a world of nothing but Box2D holding copies of a game world's bodies
// and fixtures (shapes, velocities, materials), so the same simulation is timed without the game
// around it. Which layers meet is given to Box2D as its own category and mask bits, made from the
// game's layer matrix (false if a layer is beyond the 16 bits Box2D has).
std::unique_ptr<b2World> CopyWorld(engine::PhysicsWorld& from);
bool LayersFitBox2dBits(engine::PhysicsWorld& world);
