#pragma once

#include <string>

#include <engine/core/Component.h>

namespace zamborra {

// The share controls' actions: a plain invitation, or the level-end screen's picture with the score and
// a challenge to beat it, handed to the share sheet.
class ShareManager : public engine::Component {
 public:
  static constexpr const char* kSubject = "Zamborra!";
  static constexpr const char* kTitle = "Zamborra!";
  static constexpr const char* kPictureFile = "shared img.png";
  static constexpr const char* kNoPicture = "Could not save the picture";

  // Controls.
  void ShareDefault();
  void ShareGameOver();
  // Captures the screen once this frame is drawn, then shares it with `score` (already formatted).
  void ShareGameOver(const std::string& score);

  // The texts, with the store link from the game's settings.
  std::string InvitationText() const;
  std::string GameOverText(const std::string& score) const;
};

}  // namespace zamborra
