#pragma once

#include <engine/physics/Collider2D.h>

namespace engine {

// A circle; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
 public:
  void Deserialize(const Fields& f) override;

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  b2Fixture* CreateFixture(b2Body& body, const Placement& at, b2FixtureDef& def) override;
  void Reshape(b2Fixture& fixture, const Placement& at) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
