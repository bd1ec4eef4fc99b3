#pragma once

#include <cstdint>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

namespace engine {

class Scene;

// Orthographic camera. Screen points are in pixels of the game view, origin at the lower left, y up;
// their z is the distance in front of the camera. Viewport points run 0..1 over the view.
// The camera looks along +z from its transform's position (2D scenes put it at z = -10).
class Camera final : public Component {
 public:
  static constexpr int kExecutionOrder = -1000;

  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1.0f};
  Vector3 shakeOffset{};  // added when drawing only; conversions use the steady position

  // The first enabled camera of the scene (the one the display draws with), or null.
  static Camera* Main(const Scene& scene);

  // Width ÷ height of the view. Follows the screen until set; then stays as set.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }
  bool AspectSet() const { return aspect_ > 0.0f; }

  // The view's size in pixels (the screen's, unless a test or the display fixes it).
  float pixelWidth() const;
  float pixelHeight() const;
  void SetPixelSize(float width, float height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // World units per screen pixel (vertical; horizontal matches when the aspect follows the screen).
  float UnitsPerPixel() const;

  // A decaying random shake of the drawn view (unscaled time, so it runs while paused too).
  void Shake(float duration, float strength);

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float aspect_ = 0.0f;
  float pixelWidth_ = 0.0f;
  float pixelHeight_ = 0.0f;
  float shakeTime_ = 0.0f;
  float shakeDuration_ = 0.0f;
  float shakeStrength_ = 0.0f;
  std::uint32_t shakeSeed_ = 0x9E3779B9u;
};

}  // namespace engine
