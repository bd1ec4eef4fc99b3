/*
 * Converts points, angles and scales between an object's local space and the world by recursing up
 * the parent chain. Nothing is cached, so a change to an ancestor shows in the next call, and the
 * cost grows with depth. The setters store the local value that gives the requested world value
 * under the current parents.
 */
#include <cmath>

#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>

namespace engine {

const Transform* Transform::ParentTransform() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then turn, then move: with scale 2, rotation 90 and position (5, 0), the local point
  // (1, 0) becomes (2, 0), (0, 2) and at last (5, 2).
  Vector2 scaled{local.x * localScale.x, local.y * localScale.y};
  Vector2 r = scaled.Rotated(localRotation);
  Vector3 inParent{r.x + localPosition.x, r.y + localPosition.y, local.z * localScale.z + localPosition.z};
  const Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* parent = ParentTransform();
  // Undoes the outermost ancestor first, then this object's steps in reverse order.
  Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  Vector2 d{inParent.x - localPosition.x, inParent.y - localPosition.y};
  Vector2 r = d.Rotated(-localRotation);
  // Keeps a zero scale from being a divisor; a tiny negative scale loses its sign here.
  auto safe = [](float s) { return std::fabs(s) < 1e-9f ? 1e-9f : s; };
  return {r.x / safe(localScale.x), r.y / safe(localScale.y),
          (inParent.z - localPosition.z) / safe(localScale.z)};
}

Vector3 Transform::Position() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* parent = ParentTransform();
  // localPosition is measured in the parent's space, so the parent's inverse is used, not this
  // object's own.
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  // A plain sum, not wrapped: 350 under a parent at 20 reads 370.
  return localRotation + (parent ? parent->Rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = ParentTransform();
  localRotation = worldDegrees - (parent ? parent->Rotation() : 0.0f);
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  if (!parent) return localScale;
  Vector3 p = parent->LossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

}  // namespace engine
