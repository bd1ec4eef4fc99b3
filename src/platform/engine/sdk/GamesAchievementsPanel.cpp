/*
 * Builds a fixed overlay with a title, a message and a close button, then waits to be dropped:
 * GameServices::Animate polls Closed and Alive and destroys the panel.
 */
#include <engine/core/Scene.h>
#include <engine/sdk/GamesAchievementsPanel.h>
#include <engine/sdk/SdkUi.h>
#include <engine/ui/Button.h>

namespace engine {

GamesAchievementsPanel::GamesAchievementsPanel(Scene& scene) {
  SceneObject& root = SdkUi::Overlay(scene, "GamesAchievements", SdkUi::kDim);
  root_ = &root;
  SceneObject& panel = SdkUi::Element(root, "Panel", {0, 0}, {920, 900});
  SdkUi::AddImage(panel, "panel");
  SdkUi::AddText(SdkUi::Element(panel, "Title", {0, 320}, {820, 110}), "Achievements", 72, SdkUi::kTitle);
  SdkUi::AddImage(SdkUi::Element(panel, "Icon", {0, 140}, {200, 200}), "icon_lock",
                  Color{0.6f, 0.63f, 0.7f, 1});
  SdkUi::AddText(SdkUi::Element(panel, "Body", {0, -60}, {760, 160}),
                 "There are no achievements yet. Keep playing: they are on their way!", 46, SdkUi::kBody);
  auto& close =
      SdkUi::AddButton(SdkUi::Element(panel, "Close", {0, -300}, {460, 150}), "button_green", "CLOSE", 64);
  // Sets a flag instead of destroying the panel, since this handler's subscription is a member of
  // it.
  onClose_ = close.onClick.Subscribe([this] { closed_ = true; });
  SdkUi::AddShortcuts(root, {&close}, {&close});
}

// The overlay may already have gone with its scene; the weak pointer is then null and nothing is
// left to destroy.
GamesAchievementsPanel::~GamesAchievementsPanel() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

}  // namespace engine
