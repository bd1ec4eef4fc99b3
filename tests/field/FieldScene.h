/*
 * Builds the scene JSON that the coin, contact and player tests load instead of the full game
 * scene. Templates describe what the pools copy, and the managers refer to them by name, as
 * "coinPrefab" does to "Coin". A test registers the physics and render components, loads the
 * string, runs a frame and then reads the managers' Instance pointers.
 */
#pragma once

#include <string>

#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/PhysicsComponents.h>
#include <engine/render/RenderComponents.h>

#include "support/GameTestScene.h"

namespace zamborra::testing {

// A small field: floor at y = -7.5, ceiling (inactive) at y = 9, the tank on the floor at x = 0 with
// its muzzle above it, and the bullet, coin and label pools. `extraObjects` adds objects to the list.
inline std::string FieldSceneJson(const std::string& extraObjects = "") {
  // Heights follow from the boxes: the floor's centre at -8 with height 1 puts its top at -7.5, so
  // a coin of radius 0.3 rests at y = -7.2 and the tank, 1.2 high at -6.9, just stands on it. The
  // ignored pairs let balls and coins pass through one another. `extraObjects` is pasted straight
  // after the tank's entry, so a non-empty one must begin with a comma; an empty one leaves the
  // list valid.
  return R"({
    "layers": ["Default", "Target", "Coin", "Floor", "Ceiling", "Wall", "Player", "Bullet", "UI"],
    "settings": {"physics": {"gravity": [0, -20], "ignore": [["Target", "Target"], ["Coin", "Target"], ["Coin", "Coin"]]}},
    "templates": {
      "Bullet": {"name": "Bullet", "layer": "Bullet", "components": [
        {"type": "Bullet", "speed": 30, "layersToCheckHits": ["Target", "Ceiling", "Wall"]}]},
      "Coin": {"name": "Coin", "layer": "Coin", "components": [
        {"type": "SpriteRenderer", "sprite": "coin_1"},
        {"type": "RigidBody2D", "mass": 5, "linearDrag": 1, "angularDrag": 15},
        {"type": "CircleCollider2D", "radius": 0.3, "friction": 0.9, "bounciness": 0.2},
        {"type": "Coin"}]},
      "Label": {"name": "Label"}
    },
    "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "WallBottom", "layer": "Floor", "position": [0, -8], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      {"name": "Ceiling", "layer": "Ceiling", "active": false, "position": [0, 9.5], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      {"name": "WorldCanvas"},
      {"name": "BulletManager", "components": [{"type": "BulletManager", "bulletPrefab": "Bullet", "bulletSpreadAfter": 0.05}]},
      {"name": "CoinManager", "components": [{"type": "CoinManager", "coinPrefab": "Coin", "levelTime": 30,
        "sprites": ["coin_1", "coin_2", "coin_5", "coin_10", "coin_50"],
        "labelColor": ["#FFFFFF", "#A0FFA0", "#A0C0FF", "#FFC040", "#FF60FF"]}]},
      {"name": "LabelManager", "components": [{"type": "LabelManager", "labelPrefab": "Label", "worldCanvas": "WorldCanvas"}]},
      {"name": "Tank", "layer": "Player", "position": [0, -6.9], "components": [
        {"type": "RigidBody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [2, 1.2], "isTrigger": true},
        {"type": "Player", "maxBPS": 10, "bulletSpreadDistanceX": 0.4, "CannonSoundTimer": 0.08, "bulletSpawn": "Tank/Muzzle"}],
       "children": [{"name": "Muzzle", "position": [0, 1]}]})" +
         extraObjects + R"(
    ]})";
}

}  // namespace zamborra::testing
