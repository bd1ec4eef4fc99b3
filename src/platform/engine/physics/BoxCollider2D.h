#pragma once

#include <engine/physics/Collider2D.h>

namespace engine {

// A rectangle of `size` (full width and height) centred on the offset, turning with its object.
class BoxCollider2D : public Collider2D {
 public:
  void Deserialize(const Fields& f) override;

  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  b2Fixture* CreateFixture(b2Body& body, const Placement& at, b2FixtureDef& def) override;
  void Reshape(b2Fixture& fixture, const Placement& at) override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
