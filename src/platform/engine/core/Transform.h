#pragma once

#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

namespace engine {

class SceneObject;

// Position, rotation (degrees about z) and scale, relative to the parent object.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vector3 localPosition{};
  float localRotation = 0.0f;
  Vector3 localScale{1.0f, 1.0f, 1.0f};

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 LossyScale() const;

  // A point in this object's local space, in world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  SceneObject& Object() const { return owner_; }

 private:
  const Transform* ParentTransform() const;
  SceneObject& owner_;
};

}  // namespace engine
