#pragma once

namespace engine {

class Engine;

// A piece of the engine that takes part in every frame (physics world, tweens, renderer, window).
// Phases run in the order of the frame; within a phase, by Order().
class System {
 public:
  virtual ~System() = default;
  virtual int Order() const { return 0; }
  virtual void Poll(Engine&) {}     // read the platform: window, pointer, application events
  virtual void Physics(Engine&) {}  // fixed steps of scaled time, contacts delivered after
  virtual void Animate(Engine&) {}  // tweens and other timed animation, after Update
  virtual void Draw(Engine&) {}     // after deferred destruction
  virtual void Present(Engine&) {}  // after end-of-frame routines
  // The application goes to the background (true) or comes back; it quits. After the scene has heard it.
  virtual void ApplicationPause(Engine&, bool) {}
  virtual void ApplicationQuit(Engine&) {}
};

}  // namespace engine
