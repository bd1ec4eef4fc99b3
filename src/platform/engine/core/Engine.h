#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include <engine/core/Clock.h>
#include <engine/core/Extension.h>
#include <engine/core/Random.h>
#include <engine/core/Routines.h>
#include <engine/core/Scene.h>
#include <engine/core/System.h>
#include <engine/core/Time.h>

namespace engine {

struct EngineOptions {
  std::uint64_t seed = 1;
  bool headless = false;  // fixed step, no window
  bool silent = false;    // no sound output even with a window (headless runs are always silent)
  float fixedStep = 1.0f / 60.0f;
};

// Runs frames: platform, time, Start, physics, Update, routines and tweens, LateUpdate, destruction,
// drawing, end-of-frame work, present. It owns the current scene.
class Engine {
 public:
  using SceneFactory = std::function<std::unique_ptr<Scene>(Engine&, int buildIndex)>;

  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  const EngineOptions& options() const { return options_; }
  const Time& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  Routines& routines() { return routines_; }

  void AddSystem(System* system);
  void RemoveSystem(System* system);

  // Scenes by build index, made by the factory. A load requested during a frame happens at its end.
  void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
  void LoadScene(int buildIndex);
  // Puts a scene built elsewhere (tests) in place of the current one; `scene` must not be null.
  Scene& SetScene(std::unique_ptr<Scene> scene);
  // Tears the current scene down (every awake component gets OnDestroy).
  void UnloadScene() { scene_.reset(); }
  Scene* scene() const { return scene_.get(); }

  // One frame of `realSeconds` of wall time (headless runs pass the fixed step).
  void Frame(double realSeconds);
  // Convenience for tests and headless runs: frames of the fixed step.
  void Advance(int frames);
  void AdvanceSeconds(double seconds);

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Something the game keeps once per engine, made on first use (its paths, settings, clock).
  template <typename T>
  T& Extension() {
    return extensions_.Get<T>(*this);
  }
  // A system the engine made at its construction (Systems.cpp lists them); asking for one it did not
  // make is a programming error, never a silent creation.
  template <typename T>
  T& Installed() {
    if (T* found = extensions_.Find<T>()) return *found;
    MissingSystem(typeid(T).name());
  }
  // For the set-up only: makes system T, in the order of the calls.
  template <typename T>
  T& Install() {
    if (extensions_.Find<T>() != nullptr) MissingSystem(typeid(T).name(), true);
    return extensions_.Add<T>(*this);
  }
  template <typename T>
  T* FindExtension() const {
    return extensions_.Find<T>();
  }

 private:
  [[noreturn]] static void MissingSystem(const char* type, bool twice = false);
  template <typename Fn>
  void ForSystems(Fn fn);
  void ApplyPendingLoad();

  EngineOptions options_;
  Time time_;
  Random random_;
  Clock clock_;
  Routines routines_;
  std::vector<System*> systems_;
  std::vector<System*> systemsSnapshot_;
  SceneFactory sceneFactory_;
  std::optional<int> pendingLoad_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<Scene> scene_;
  Extensions<Engine> extensions_;
};

}  // namespace engine
