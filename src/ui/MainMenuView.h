#pragma once

#include <string>

#include <engine/core/Component.h>
#include <engine/core/Vector3.h>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace zamborra {

// The main menu: the title logo, the level number and best score, the hint bar that invites a swipe,
// the floor, and the tank driving to and fro on it.
class MainMenuView : public engine::Component {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  // Shows the menu content (the very first main menu after installing shows without it).
  void ShowContent();
  // Drives the menu in; it takes a tap to play (Shown()) once the logo has dropped in, 1.3 s later.
  void Show();
  // Drives the menu out and the tank to where it stands in play.
  void Hide();
  bool Shown() const { return shown_; }

  void SetLevel(int levelIndex);
  void SetBest(const std::string& best);
  void SetLogoAndFloor(const std::string& floorSprite, const std::string& logoSprite);
  void SetCurrentSkyline(engine::SceneObject& skyline);
  const engine::SceneObject* CurrentSkyline() const { return currentSkyline_; }
  const std::string& LevelText() const;

 private:
  // The badge's place above the screen while the menu is away: out by the canvas's real height.
  static constexpr float kLogoHiddenY = 1000.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  // The floor strip's anchored y on the menu: lower than in play.
  static constexpr float kMenuFloorY = -200.0f;
  float LogoHiddenY() const;
  void StopTweens();

  engine::SceneObject* content_ = nullptr;
  engine::RectTransform* logo1_ = nullptr;
  engine::RectTransform* logo2_ = nullptr;
  engine::RectTransform* floor_ = nullptr;
  engine::Image* floorImage_ = nullptr;
  engine::Image* subLogo_ = nullptr;
  engine::RectTransform* swipeBar_ = nullptr;
  engine::RectTransform* swipeGlow_ = nullptr;
  engine::CanvasGroup* levelAndBest_ = nullptr;
  // The sign-in, leaderboard and share controls: shown with the menu, out of the way in play.
  engine::CanvasGroup* social_ = nullptr;
  engine::Text* best_ = nullptr;
  engine::Text* level_ = nullptr;
  // The skyline background in use (none until the customization picks one).
  engine::SceneObject* currentSkyline_ = nullptr;
  // The control that opens the settings panel, shown with the menu, its centre that high above the
  // menu's floor line (anchored at the bottom of the screen).
  engine::SceneObject* settingsButton_ = nullptr;
  float settingsAboveFloor_ = 210.0f;
  // Where the tank drives on the main menu and where it stands in play, in world units of this scene.
  engine::Vector3 tankMenuPosition_{0.0f, -15.2f, 0.0f};
  float tankPlayY_ = -10.2f;
  bool shown_ = false;
};

}  // namespace zamborra
