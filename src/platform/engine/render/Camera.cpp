/*
 * Maps points between screen pixels, the 0..1 viewport and the world, and runs the camera shake.
 * Screen and world conversions both go through the viewport step, so pixel size matters in one
 * pair of methods and position, orthographicSize and aspect in the other. Shake only arms the
 * timer; LateUpdate then rewrites shakeOffset each frame until the time is up. Enabling and
 * disabling add the camera to and remove it from the scene's RenderWorld, which Main asks for the
 * camera.
 */
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/Time.h>
#include <engine/core/Transform.h>
#include <engine/render/Camera.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/Screen.h>

namespace engine {

Camera* Camera::Main(const Scene& scene) {
  auto* world = scene.FindExtension<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

float Camera::pixelWidth() const {
  return pixelWidth_ > 0.0f ? pixelWidth_ : static_cast<float>(Screen::Of(engine()).width);
}

float Camera::pixelHeight() const {
  return pixelHeight_ > 0.0f ? pixelHeight_ : static_cast<float>(Screen::Of(engine()).height);
}

// A set aspect wins over the pixel size; a view of zero height gives 1 rather than a division by
// zero.
float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  const float h = pixelHeight();
  return h > 0.0f ? pixelWidth() / h : 1.0f;
}

// With orthographicSize 5 and aspect 2 the view is 20 x 10 units, so viewport (1, 0.5) lies 10
// units right of the camera.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector3 p = transform().Position();
  const float h = 2.0f * orthographicSize, w = h * aspect();
  return {p.x + (v.x - 0.5f) * w, p.y + (v.y - 0.5f) * h, p.z + v.z};
}

// The inverse of ViewportToWorldPoint: both must derive w and h alike, or round trips drift.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 p = transform().Position();
  const float h = 2.0f * orthographicSize, w = h * aspect();
  return {(world.x - p.x) / w + 0.5f, (world.y - p.y) / h + 0.5f, world.z - p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

float Camera::UnitsPerPixel() const {
  return 2.0f * orthographicSize / pixelHeight();
}

// A new call replaces the shake under way; a duration of zero or less ends it and clears the
// offset at once.
void Camera::Shake(float duration, float strength) {
  shakeDuration_ = duration > 0.0f ? duration : 0.0f;
  shakeTime_ = 0.0f;
  shakeStrength_ = strength;
  if (shakeDuration_ == 0.0f) shakeOffset = {};
}

void Camera::LateUpdate() {
  if (shakeDuration_ <= 0.0f) return;
  shakeTime_ += time().unscaledDeltaTime;
  if (shakeTime_ >= shakeDuration_) {
    shakeDuration_ = 0.0f;
    shakeOffset = {};
    return;
  }
  // Its own generator, so a shake never moves the game's seeded random sequence.
  auto next = [this] {
    // Xorshift: the seed must never be zero, as it would stay zero.
    shakeSeed_ ^= shakeSeed_ << 13;
    shakeSeed_ ^= shakeSeed_ >> 17;
    shakeSeed_ ^= shakeSeed_ << 5;
    // The top 24 bits, scaled to -1 up to but not including 1.
    return static_cast<float>(shakeSeed_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  };
  // Falls linearly: 0.25 s into a 1 s shake the factor is 0.75.
  const float fade = 1.0f - shakeTime_ / shakeDuration_;
  shakeOffset = {next() * shakeStrength_ * fade, next() * shakeStrength_ * fade, 0.0f};
}

void Camera::Deserialize(const Fields& f) {
  f.Get("orthographicSize", orthographicSize);
  f.Get("nearClipPlane", nearClipPlane);
  f.Get("farClipPlane", farClipPlane);
  f.Get("backgroundColor", backgroundColor);
  float a = 0.0f;
  f.Get("aspect", a);
  // Zero or less keeps the aspect as it was.
  if (a > 0.0f) aspect_ = a;
}

void Camera::OnEnable() {
  RenderWorld::Of(scene()).AddCamera(*this);
}

void Camera::OnDisable() {
  RenderWorld::Of(scene()).RemoveCamera(*this);
}

}  // namespace engine
