#pragma once

#include <string>

#include <engine/core/Event.h>

#include "base/SingletonBehaviour.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace zamborra {

// The settings pop-up over the main menu: the sound and vibration switches and whether play is recorded
// (the analytics kept in the data folder), each stored the moment it changes. Switching sound raises
// SoundMuted, which the sound player follows; the vibration front reads vibrationOnOff before every
// feedback; the analytics read the recording answer before every event.
class TarvoSettings : public SingletonBehaviour<TarvoSettings> {
 public:
  // True when the player switches sound off, false when on.
  static inline engine::Event<bool> SoundMuted;

  bool soundOnOff = true;
  bool vibrationOnOff = true;
  // The switch shows its state but cannot be pressed.
  bool disableSound = false;
  bool disableVibration = false;
  std::string soundOnSprite = "icon_sound_on";
  std::string soundOffSprite = "icon_sound_off";
  std::string vibrationOnSprite = "icon_vibration_on";
  std::string vibrationOffSprite = "icon_vibration_off";
  bool shown = false;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  void Show();
  // Ignored until the panel has finished opening.
  void Hide();

  bool IsSoundOnOff() const { return soundOnOff; }
  bool IsVibrationOnOff() const { return vibrationOnOff; }
  bool IsRecordPlayOnOff() const;
  // Any value flips the setting: the switches are bound with a fixed argument.
  void SetIsSoundOnOff(bool);
  void SetIsVibrationOnOff(bool);
  void SetIsRecordPlayOnOff(bool);

  // Whether the panel is on screen (opening, open or closing).
  bool Open() const;

 private:
  void SetIcons();
  void SetRecordPlayLabel();
  void StopTweens();

  engine::Image* blocker_ = nullptr;
  engine::RectTransform* mainContainer_ = nullptr;
  engine::RectTransform* closeButton_ = nullptr;
  engine::Button* soundButton_ = nullptr;
  engine::Button* vibrationsButton_ = nullptr;
  engine::Button* recordPlayButton_ = nullptr;
  engine::Text* recordPlayLabel_ = nullptr;
  // The icons on the switches' first children.
  engine::Image* soundIcon_ = nullptr;
  engine::Image* vibrationIcon_ = nullptr;
};

}  // namespace zamborra
