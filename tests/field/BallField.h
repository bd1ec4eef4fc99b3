#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/RigidBody2D.h>

#include "field/Target.h"
#include "field/TargetManager.h"
#include "game/GameManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {

// The ball exactly as the game scene makes it, so a tuned template never drifts from what is tested.
inline nlohmann::ordered_json GameBallTemplate() {
  std::ifstream file(std::string(ZAMBORRA_ASSETS) + "/scenes/game.json");
  return nlohmann::ordered_json::parse(file).at("templates").at("Target");
}

// The arena of the game (camera at (0, 5) with orthographic size 11, floor top at y = -4, walls on the
// view's edges) with the game's ball, the spawner, its effects, colours, sparks and the label pool.
// `extraObjects` adds objects to the list.
inline std::string BallFieldJson(const std::string& extraObjects = "") {
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(R"({
    "layers": ["Default", "Target", "Coin", "Floor", "Ceiling", "Wall", "Player", "Bullet", "UI"],
    "settings": {"physics": {"gravity": [0, -40], "ignore": [["Target", "Target"], ["Target", "Ceiling"]]}},
    "templates": {
      "Explosion": {"name": "Explosion", "components": [{"type": "SkeletonAnimation", "skeleton": "explosion"},
                                                        {"type": "SkeletonRenderer"}]},
      "Label": {"name": "Label", "components": [{"type": "Canvas", "renderMode": "WorldSpace", "overrideSorting": true},
                                                {"type": "Text", "fontSize": 60}]}
    },
    "objects": [
      {"name": "Main Camera", "position": [0, 5, -10], "components": [{"type": "Camera", "orthographicSize": 11}]},
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Walls", "components": [{"type": "WallColliders", "bottom": "Walls/WallBottom", "left": "Walls/WallLeft",
                                         "right": "Walls/WallRight", "ceiling": "Walls/WallTop", "floorLevel": -4}],
       "children": [
         {"name": "WallBottom", "layer": "Floor", "components": [{"type": "BoxCollider2D", "size": [40, 4], "offset": [0, -2]}]},
         {"name": "WallLeft", "layer": "Wall", "components": [{"type": "BoxCollider2D", "size": [2, 80], "offset": [-1, 0]}]},
         {"name": "WallRight", "layer": "Wall", "components": [{"type": "BoxCollider2D", "size": [2, 80], "offset": [1, 0]}]},
         {"name": "WallTop", "layer": "Ceiling", "active": false, "components": [{"type": "BoxCollider2D", "size": [40, 2], "offset": [0, 1]}]}]},
      {"name": "ColorManager", "components": [{"type": "ColorManager",
        "colorGradient": [[0, "#000000"], [1, "#FFFFFF"]],
        "colorGradientExplosion": [[0, "#FF0000"], [1, "#0000FF"]]}]},
      {"name": "TargetParticles", "components": [{"type": "ParticleSystem", "sprite": "spark", "maxParticles": 50},
                                                 {"type": "TargetParticles"}]},
      {"name": "WorldCanvas"},
      {"name": "LabelManager", "components": [{"type": "LabelManager", "labelPrefab": "Label", "worldCanvas": "WorldCanvas"}]},
      {"name": "SpawnPoints", "children": [
        {"name": "LeftHigh", "position": [-10, 12]}, {"name": "LeftLow", "position": [-10, 7]},
        {"name": "RightHigh", "position": [10, 12]}, {"name": "RightLow", "position": [10, 7]}]},
      {"name": "TargetManager", "components": [{"type": "TargetManager", "targetPrefab": "Target",
        "explosionPrefab": "Explosion", "effectSeconds": 0.5,
        "spawnPointLeftHigh": "SpawnPoints/LeftHigh", "spawnPointLeftLow": "SpawnPoints/LeftLow",
        "spawnPointRightHigh": "SpawnPoints/RightHigh", "spawnPointRightLow": "SpawnPoints/RightLow"}]})" +
                                                               extraObjects + R"(
    ]})");
  scene["templates"]["Target"] = GameBallTemplate();
  return scene.dump();
}

// The loaded field after its first frame (pools filled, walls placed), with helpers.
class BallField {
 public:
  explicit BallField(const std::string& extraObjects = "", std::uint64_t seed = 1) : t(seed) {
    t.LoadJson(BallFieldJson(extraObjects));
    t.Frames(1);
  }

  TargetManager& manager() { return *TargetManager::Instance; }
  void Play() { GameManager::Instance->currentState = GameState::Playing; }
  void Stop() { GameManager::Instance->currentState = GameState::Menu; }

  // A ball put straight into free fall at `at`, as a split half is.
  Target& Drop(engine::Vector3 at, TargetSize size = TargetSize::Small, int hp = 10, bool right = true) {
    engine::SceneObject* o = manager().GetTarget(hp, size, at, right, true);
    return *o->GetComponent<Target>();
  }
  static engine::RigidBody2D& Body(Target& target) { return *target.myRigidbody2D; }

  GameTestScene t;
};

}  // namespace zamborra::testing
