#pragma once

#include <string>

#include <engine/core/Component.h>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace zamborra {

// One city behind the play field. Only the skyline in use is shown; it sits lower under the main menu
// and rises for play, where its overlay darkens it so the balls stand out.
class Skyline : public engine::Component {
 public:
  // The name that marks a placeholder: never bought, never unlocked.
  static constexpr const char* kComingSoon = "COMING SOON";

  engine::RectTransform* container = nullptr;
  engine::RectTransform* background = nullptr;
  engine::Image* overlay = nullptr;
  engine::Image* picture = nullptr;
  std::string displayName;
  std::string thumbnail;
  std::string replacementLogo;
  std::string floor;
  bool isLocked = false;
  int index = 0;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  // The sky colour behind the picture is drawn only while some of it shows.
  void LateUpdate() override;

  void MoveUp();
  void MoveDown();
  // Shown in place of `shown` some frames after it was chosen: it stands where that one stands, and
  // rises on from there if that one was rising.
  void TakePlaceOf(Skyline& shown);

  bool IsComingSoon() const { return displayName == kComingSoon; }
};

}  // namespace zamborra
