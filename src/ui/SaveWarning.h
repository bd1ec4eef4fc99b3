#pragma once

#include <engine/core/Component.h>

namespace engine {
class SceneObject;
}

namespace zamborra {

// Tells the player once per run, in the game, that progress cannot be saved (the preference store
// refused a write: a full disk), and has the store retry what it refused every second, so progress
// reaches the disk as soon as there is room again even when nothing new is written.
// Authored: "message", the object shown for a few seconds (inactive until then).
class SaveWarning : public engine::Component {
 public:
  static constexpr float kShownSeconds = 4.0f;
  static constexpr float kRetrySeconds = 1.0f;

  void Deserialize(const engine::Fields& f) override;
  void Update() override;

  bool Shown() const { return shown_; }

 private:
  engine::SceneObject* message_ = nullptr;
  bool shown_ = false;
  double hideAt_ = 0.0;
  float sinceRetry_ = 0.0f;
};

}  // namespace zamborra
