#pragma once

#include <vector>

#include <engine/core/Event.h>
#include <engine/core/Vector2.h>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace zamborra {

// The built-in player of headless runs (`--autoplay`, or the replay action "autoplay"): it keeps a
// finger down during a level, steers the tank away from falling balls and under the ones it can shoot,
// picks up coins when that is safe, and between levels answers the screens (no video for a continue,
// close the level-end screen) and starts the next level.
class AutoPlayer {
 public:
  explicit AutoPlayer(engine::Engine& engine);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  void SetOn(bool on);
  bool On() const { return on_; }

  // Runs before every frame: decides where the finger is and moves on between levels.
  void BeforeFrame();

  // A ball as the player sees it: where it is, how it moves, how big it is.
  struct Ball {
    engine::Vector2 position;
    engine::Vector2 velocity;
    float radius;
    float bounceSpeed = 0.0f;  // upwards from the floor; 0: it is not followed past the floor
  };
  struct Field {
    float left = -5.0f, right = 5.0f;  // the tank's reach
    float tankX = 0.0f, tankTop = -6.0f, tankHalfWidth = 1.0f;
    float gravity = -9.81f;  // of the balls, their own scale included
    float floor = -6.0f;     // the floor's top, where balls bounce
    std::vector<Ball> balls;
    std::vector<engine::Vector2> coins;
  };
  // Where the tank should go now.
  static float ChooseX(const Field& field);
  // The height of a ball's centre `t` seconds from now, bounces on the floor included.
  static float BallY(const Field& field, const Ball& ball, float t);

 private:
  void Steer(engine::Scene& scene);
  // Puts the finger down on the middle of the play field.
  void PressPlayField(engine::Scene& scene);
  void ReadField(engine::Scene& scene);
  void Press(engine::Vector2 screen);
  void Release();
  // Presses a button of a screen when it is showing and a finger there would reach it.
  bool TapIfShown(engine::Scene& scene, const char* path);

  engine::Engine& engine_;
  engine::Subscription onLevelEnded_;
  Field field_;
  engine::Scene* seenScene_ = nullptr;
  bool on_ = false;
  bool pressed_ = false;
  bool levelEnded_ = false;
  double animatingSince_ = -1.0;
  double nextTapAt_ = 0.0;
};

}  // namespace zamborra
