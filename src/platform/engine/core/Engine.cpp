/*
 * Drives the frame: systems run in sorted order at fixed phases, with the scene's starts, updates
 * and destruction and the routines between them. A LoadScene made during a frame waits in
 * pendingLoad_ until the last phase is over, so it does not replace the scene under running code.
 * Systems are held as plain pointers and visited through a snapshot, which lets them come and go
 * during a pass.
 */
#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/systems/Systems.h>

namespace engine {

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed) {
  time_.fixedDeltaTime = options.fixedStep;
  systems_.reserve(16);
  systemsSnapshot_.reserve(16);
  InstallSystems(*this);
}

void Engine::MissingSystem(const char* type, bool twice) {
  int status = 0;
  // __cxa_demangle returns malloc memory, hence std::free as the deleter. If it fails, the raw
  // type name is shown.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type, nullptr, nullptr, &status),
                                              std::free);
  const char* shown = status == 0 && name ? name.get() : type;
  throw std::logic_error(twice ? fmt::format("engine: system {} installed twice", shown)
                               : fmt::format("engine: no system {}; InstallSystems makes them all", shown));
}

Engine::~Engine() {
  scene_.reset();  // components may still reach engine extensions while they go
  extensions_.Clear();
}

void Engine::AddSystem(System* system) {
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  // The stable sort keeps systems of equal Order in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const System* a, const System* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(System* system) {
  std::erase(systems_, system);
  // A pass in progress keeps its length and skips the null, so it does not call a system that may
  // already be gone.
  std::replace(systemsSnapshot_.begin(), systemsSnapshot_.end(), system, static_cast<System*>(nullptr));
}

template <typename Fn>
void Engine::ForSystems(Fn fn) {
  // A system may add or remove systems (a scene's world going away) while it runs.
  systemsSnapshot_.assign(systems_.begin(), systems_.end());
  // A system added during the pass is not in the snapshot and waits for the next one.
  for (std::size_t i = 0; i < systemsSnapshot_.size(); ++i)
    if (System* s = systemsSnapshot_[i]) fn(*s);
}

void Engine::LoadScene(int buildIndex) {
  // A later request in the same frame replaces this one, so only the last scene is loaded.
  pendingLoad_ = buildIndex;
  if (!inFrame_) ApplyPendingLoad();
}

void Engine::ApplyPendingLoad() {
  if (!pendingLoad_) return;
  const int index = *pendingLoad_;
  // Cleared first, so the request is used up even if there is no factory or the factory throws.
  pendingLoad_.reset();
  if (!sceneFactory_) {
    Log::Errorf("no scene factory to load scene {}", index);
    return;
  }
  // The old scene is destroyed before the factory runs, so scene() is null while the new one is
  // being built.
  scene_.reset();
  scene_ = sceneFactory_(*this, index);
}

Scene& Engine::SetScene(std::unique_ptr<Scene> scene) {
  scene_ = std::move(scene);
  return *scene_;
}

void Engine::Frame(double realSeconds) {
  inFrame_ = true;
  ForSystems([this](System& s) { s.Poll(*this); });

  // Negative time becomes 0 and a long stall is cut: with a maximum of 0.1, a 2-second gap counts
  // as 0.1. The unscaled total grows by the cut value too, so it can fall behind real time.
  const float real = static_cast<float>(std::min<double>(std::max(realSeconds, 0.0), time_.maximumDeltaTime));
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // The scene is tested again before each phase because UnloadScene takes effect at once, even in
  // the middle of a frame.
  if (scene_) scene_->RunStarts();
  ForSystems([this](System& s) { s.Physics(*this); });
  if (scene_) scene_->RunUpdates();
  routines_.Tick(time_);
  ForSystems([this](System& s) { s.Animate(*this); });
  if (scene_) scene_->RunLateUpdates();
  if (scene_) scene_->FlushDestroyed();
  ForSystems([this](System& s) { s.Draw(*this); });
  routines_.RunEndOfFrame();
  ForSystems([this](System& s) { s.Present(*this); });
  inFrame_ = false;
  ApplyPendingLoad();
}

void Engine::Advance(int frames) {
  for (int i = 0; i < frames; ++i) Frame(options_.fixedStep);
}

void Engine::AdvanceSeconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: 1 second at the default step divides to just under 60,
  // which truncation alone would make 59.
  const int frames = static_cast<int>(seconds / options_.fixedStep + 0.5);
  Advance(frames);
}

void Engine::SendApplicationPause(bool paused) {
  if (scene_) scene_->SendApplicationPause(paused);
  ForSystems([this, paused](System& s) { s.ApplicationPause(*this, paused); });
}

void Engine::SendApplicationQuit() {
  if (scene_) scene_->SendApplicationQuit();
  ForSystems([this](System& s) { s.ApplicationQuit(*this); });
}

}  // namespace engine
