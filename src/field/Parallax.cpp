/*
 * Shifts background layers against the tank's x position. Loading stores only paths, and Start
 * looks up the objects and records each one's world x as its origin. The layers, paths and origins
 * are matched by index, so they must keep the same order. Each goal is computed from the origin
 * rather than from the last position, so errors do not build up over time.
 */
#include "field/Parallax.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

#include "field/Player.h"

namespace zamborra {

void Parallax::Deserialize(const engine::Fields& f) {
  if (!f.Has("parallaxLayers")) return;
  const auto& list = f.Json()["parallaxLayers"];
  if (!list.is_array())
    f.Fail("parallaxLayers", "expected a list of {\"obj\", \"movementPercentage\", \"speed\"}");
  parallaxLayers.clear();
  paths_.clear();
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("obj") || !item["obj"].is_string())
      f.Fail("parallaxLayers", "every layer needs \"obj\": the path of its object");
    parallax::Item layer;
    try {
      layer.movementPercentage = item.value("movementPercentage", 0.0f);
      layer.speed = item.value("speed", 1.0f);
    } catch (const nlohmann::json::exception& e) {
      f.Fail("parallaxLayers", e.what());
    }
    parallaxLayers.push_back(layer);
    paths_.push_back(item["obj"].get<std::string>());
  }
}

void Parallax::Start() {
  for (std::size_t i = 0; i < paths_.size() && i < parallaxLayers.size(); ++i) {
    // A layer whose object was already set keeps it, and its path is not looked up.
    if (parallaxLayers[i].obj) continue;
    parallaxLayers[i].obj = scene().Find(paths_[i]);
    if (!parallaxLayers[i].obj)
      engine::Log::Errorf("{}: no parallax layer at \"{}\"", object().Path(), paths_[i]);
  }
  // Sized for missing layers too, so that the indexes stay in line.
  offset.assign(parallaxLayers.size(), 0.0f);
  for (std::size_t i = 0; i < parallaxLayers.size(); ++i)
    if (parallaxLayers[i].obj) offset[i] = parallaxLayers[i].obj->transform().Position().x;
}

void Parallax::Update() {
  MoveParallaxItems();
}

void Parallax::MoveParallaxItems() {
  if (!Player::Instance) return;
  const float tankX = Player::Instance->transform().Position().x;
  const float dt = time().deltaTime;
  for (std::size_t i = 0; i < parallaxLayers.size() && i < offset.size(); ++i) {
    const parallax::Item& layer = parallaxLayers[i];
    if (!layer.obj) continue;
    engine::Transform& t = layer.obj->transform();
    const engine::Vector3 p = t.Position();
    // A layer that began at x 2 with percentage 0.1 heads for 1.7 when the tank is at 3.
    const engine::Vector3 goal{offset[i] - tankX * layer.movementPercentage, p.y, p.z};
    // At speed 2 a frame of 0.02 s covers 4% of the remaining way; the cap at 1 keeps a long frame
    // from overshooting the goal.
    t.SetPosition(engine::Vector3::Lerp(p, goal, std::min(dt * layer.speed, 1.0f)));
  }
}

}  // namespace zamborra
