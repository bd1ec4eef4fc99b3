/*
 * Finds where the collider's top edge appears on screen and sizes the floor strip so that its own
 * top edge lands there. The point goes from collider space to the world, to the screen and into
 * the space of the strip's parent; the height then follows from the strip's anchor, pivot and
 * scale. Start fits once, so a later change of camera or collider needs another call to Fit.
 */
#include "field/FloorFit.h"

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/render/Camera.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/RectTransform.h>

namespace zamborra {

void FloorFit::Deserialize(const engine::Fields& f) {
  f.Ref("floor", floor);
  f.Ref("floorImage", floorImage);
  f.Ref("floorCollider", floorCollider);
}

void FloorFit::Start() {
  Fit();
}

bool FloorFit::Fit() {
  engine::Camera* camera = engine::Camera::Main(scene());
  engine::Canvas* canvas = floor ? floor->canvas() : nullptr;
  if (!camera || !canvas || !floorCollider) {
    engine::Log::Errorf("{}: FloorFit needs a camera, a floor strip on a canvas and a floor collider",
                        object().Path());
    return false;
  }
  // Equal anchors give one line to measure from; a pivot at the top or a scale of 0 would make the
  // divisor of the height zero.
  if (floor->anchorMin().y != floor->anchorMax().y || floor->pivot().y >= 1.0f ||
      floor->object().transform().localScale.y == 0.0f) {
    engine::Log::Errorf("{}: the floor strip must not stretch vertically and needs its pivot below its top",
                        floor->object().Path());
    return false;
  }
  // The collider's top edge, in the space of the strip's parent.
  const engine::Vector2 offset = floorCollider->Offset();
  const engine::Vector3 top = floorCollider->object().transform().TransformPoint(
      {offset.x, offset.y + floorCollider->Size().y * 0.5f, 0.0f});
  const engine::Vector3 screen = camera->WorldToScreenPoint(top);
  const engine::RectTransform* parent = floor->ParentRectTransform();
  const engine::Vector2 onScreen{screen.x, screen.y};
  const float topY =
      parent ? parent->ScreenToLocal(onScreen).y : canvas->RootCanvas()->ScreenToCanvas(onScreen).y;

  const engine::Rect parentRect = floor->ParentRect();
  const float anchorY = parentRect.y + parentRect.height * floor->anchorMin().y;
  const float scaleY = floor->object().transform().localScale.y;
  // The top edge lies height * scale * (1 - pivot) above the anchor line. With topY -700, anchorY
  // -960, scale 1 and pivot 0.5 the height is 260 / 0.5 = 520.
  const float height = (topY - anchorY) / (scaleY * (1.0f - floor->pivot().y));
  floor->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height > 0.0f ? height : 0.0f);
  // The picture is only ever lengthened, never cut.
  if (floorImage && floorImage->Size().y < floor->Size().y)
    floorImage->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, floor->Size().y);
  return true;
}

}  // namespace zamborra
