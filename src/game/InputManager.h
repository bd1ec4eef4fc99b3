#pragma once

#include <engine/core/Component.h>

#include "base/GameState.h"
#include "base/SingletonBehaviour.h"

namespace zamborra {

// Turns the finger (or the keyboard and controller) into the start of a level, the tank's steering and
// the permission to fire.
class InputManager : public SingletonBehaviour<InputManager> {
 public:
  // World units a second that a held arrow key (or a full stick) moves the tank's goal.
  static constexpr float kKeySteerSpeed = 14.0f;
  // Where the keys hold their finger, as a part of the view's height from the bottom, mid-width: the
  // play field's middle, clear of the menus' controls.
  static constexpr float kKeyFingerHeight = 0.3f;

  // What one frame of touch does.
  struct Decision {
    bool play = false;     // start the level
    bool setFire = false;  // write the tank's canFire this frame
    bool canFire = false;
    bool steer = false;  // hand the finger's position to the tank
    bool operator==(const Decision&) const = default;
  };
  static Decision Decide(bool fingerDown, GameState state, bool showingMainMenu, bool overUI, bool finished);

  void Update() override;

  // Whether the pointer is over any user-interface element now.
  bool IsPointerOverUIObject() const;

  // The last frame's decision, for the tank and for tests.
  const Decision& LastDecision() const { return last_; }

 private:
  bool MainMenuShowing() const;
  // Whether a user-interface element covers the point the keys hold their finger at.
  bool KeysCoveredByUI() const;
  void Apply(const Decision& d, bool finger, float steer);
  Decision last_;
  bool keysWereHeld_ = false;
  bool keyHoldOnPanel_ = false;  // the fire key went down while a panel covered play
  bool fingerOnUI_ = false;      // the finger held now came down on the user interface
};

}  // namespace zamborra
