#pragma once

#include <optional>

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Scene;

// The game services' sign-in question over the current scene: sign in, or not now.
// Objects (for taps by path): "GamesSignIn/Panel/SignIn", "GamesSignIn/Panel/NotNow".
class GamesSignInDialog {
 public:
  explicit GamesSignInDialog(Scene& scene);
  ~GamesSignInDialog();
  GamesSignInDialog(const GamesSignInDialog&) = delete;
  GamesSignInDialog& operator=(const GamesSignInDialog&) = delete;

  // The player's answer once given: true to sign in.
  const std::optional<bool>& Result() const { return result_; }
  bool Alive() const { return static_cast<bool>(root_); }
  void Answer(bool signIn);

 private:
  std::optional<bool> result_;
  Weak<SceneObject> root_;
  Subscription onSignIn_, onNotNow_;
};

}  // namespace engine
