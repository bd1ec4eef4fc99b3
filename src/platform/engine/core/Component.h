#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <engine/core/Lifetime.h>
#include <engine/core/Routines.h>

namespace engine {

class SceneObject;
class Scene;
class Engine;
class Fields;
class Transform;
struct Time;
struct Collision2D;  // platform/physics
class Collider2D;    // platform/physics

// Behaviour attached to a scene object. Subclasses may declare
//   static constexpr int kExecutionOrder = N;
// to start before (negative) or after (positive) the others.
class Component {
 public:
  static constexpr int kExecutionOrder = 0;

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Reads the values authored on the scene object. Runs before Awake.
  virtual void Deserialize(const Fields&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark the component as having none, so the scene stops calling them.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(const Collider2D&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Destroyed() const { return destroyed_; }
  int ExecutionOrder() const { return executionOrder_; }

  // Timed callbacks that stop with this component (destroyed or deactivated).
  RoutineId StartRoutine(float scaledSeconds, std::function<void()> fn);
  RoutineId StartRoutineRealtime(float realSeconds, std::function<void()> fn);
  RoutineId AtEndOfFrame(std::function<void()> fn);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  std::weak_ptr<void> LifeToken() const { return lifetime_.Token(); }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  Lifetime lifetime_;
  std::uint64_t creationSeq_ = 0;
  int executionOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool destroyed_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
};

}  // namespace engine
