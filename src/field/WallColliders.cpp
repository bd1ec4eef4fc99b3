/*
 * Start takes the view's corners from the main camera, publishes them and then moves whichever
 * walls the scene has assigned. This happens once, so a later change of the camera moves nothing
 * until PositionWalls() runs on fresh corners.
 */
#include "field/WallColliders.h"

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>

namespace zamborra {

void WallColliders::Deserialize(const engine::Fields& f) {
  f.Ref("bottom", bottom);
  f.Ref("right", right);
  f.Ref("left", left);
  f.Ref("ceiling", ceiling);
  f.Get("floorLevel", floorLevel);
}

void WallColliders::Start() {
  engine::Camera* camera = engine::Camera::Main(scene());
  if (!camera) {
    engine::Log::Errorf("{}: WallColliders found no camera; the walls stay where they were put",
                        object().Path());
    return;
  }
  _bottomLeft = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  _topRight = camera->ViewportToWorldPoint({1.0f, 1.0f, 1.0f});
  // Must come before PositionWalls(), which reads the shared corners.
  bottomLeft = _bottomLeft;
  topRight = _topRight;
  PositionWalls();
}

void WallColliders::PositionWalls() {
  // Set relative to the parent, so floorLevel is a world height only under an unmoved, unscaled
  // parent; the other three are placed in world space.
  if (bottom) bottom->transform().localPosition = {0.0f, floorLevel, 0.0f};
  if (ceiling) ceiling->transform().SetPosition({0.0f, topRight.y, 0.0f});
  if (right) right->transform().SetPosition({topRight.x, 0.0f, 0.0f});
  if (left) left->transform().SetPosition({bottomLeft.x, 0.0f, 0.0f});
}

}  // namespace zamborra
