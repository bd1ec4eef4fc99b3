#pragma once

#include <optional>
#include <string>

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Image;
class Scene;
class Text;

// The full-screen rewarded-video stand-in: a countdown ring with the seconds left and a close control.
// The control closes the video at any time: after the countdown that is a "close" (watched), before it
// a "dismiss". Time is real time, so it plays on while the game's time scale is 0.
//
// Objects (for taps by path): "SdkVideo/Close"; the seconds shown are "SdkVideo/Ring/Seconds", and
// "SdkVideo/Ring/Earned" (a check mark) shows once the reward is earned.
class SdkVideoPlayer {
 public:
  SdkVideoPlayer(Scene& scene, float seconds);
  ~SdkVideoPlayer();
  SdkVideoPlayer(const SdkVideoPlayer&) = delete;
  SdkVideoPlayer& operator=(const SdkVideoPlayer&) = delete;

  // Real seconds of this frame.
  void Tick(float dt);
  // The close control's action.
  void Close();
  // Ends the video with a reason of the caller's ("" for a video that got no answer).
  void Finish(std::string reason);

  float Elapsed() const { return elapsed_; }
  bool Ended() const { return elapsed_ >= seconds_; }
  // The reason once the video is over.
  const std::optional<std::string>& Result() const { return result_; }
  bool Alive() const { return static_cast<bool>(root_); }

 private:
  void Show();

  float seconds_;
  float elapsed_ = 0.0f;
  int shownSeconds_ = -1;
  std::optional<std::string> result_;
  Weak<SceneObject> root_;
  Image* ring_ = nullptr;
  Image* picture_ = nullptr;
  Text* secondsText_ = nullptr;
  Text* closeText_ = nullptr;
  Text* hintText_ = nullptr;
  SceneObject* earned_ = nullptr;
  Image* closeImage_ = nullptr;
  Subscription onClose_;
};

}  // namespace engine
