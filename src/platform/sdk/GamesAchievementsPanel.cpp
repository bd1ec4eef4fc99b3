/*
 * Builds a fixed achievements notice over a dimmed overlay and keeps it up until this object is
 * destroyed. The close button only records the request in closed_; removing the scene objects is
 * left to the destructor.
 */
#include "platform/sdk/GamesAchievementsPanel.h"

#include "platform/core/Scene.h"
#include "platform/sdk/SdkUi.h"
#include "platform/ui/Button.h"

namespace engine {

namespace {
constexpr Color kTitle{0.13f, 0.16f, 0.25f, 1.0f};
constexpr Color kBody{0.28f, 0.31f, 0.40f, 1.0f};
}  // namespace

GamesAchievementsPanel::GamesAchievementsPanel(Scene& scene) {
  SceneObject& root = SdkUi::Overlay(scene, "GamesAchievements", Color{0.0f, 0.0f, 0.0f, 0.72f});
  root_ = &root;
  SceneObject& panel = SdkUi::Element(root, "Panel", {0, 0}, {920, 900});
  SdkUi::AddImage(panel, "panel");
  SdkUi::AddText(SdkUi::Element(panel, "Title", {0, 320}, {820, 110}), "Achievements", 72, kTitle);
  SdkUi::AddImage(SdkUi::Element(panel, "Icon", {0, 140}, {200, 200}), "icon_lock",
                  Color{0.6f, 0.63f, 0.7f, 1});
  SdkUi::AddText(SdkUi::Element(panel, "Body", {0, -60}, {760, 160}),
                 "There are no achievements yet. Keep playing: they are on their way!", 46, kBody);
  auto& close =
      SdkUi::AddButton(SdkUi::Element(panel, "Close", {0, -300}, {460, 150}), "button_green", "CLOSE", 64);
  // Raising a flag avoids destroying the button in the middle of its own click. The callback holds
  // this, so it must not run after the panel is gone.
  onClose_ = close.onClick.Subscribe([this] { closed_ = true; });
  SdkUi::AddShortcuts(root, {&close}, {&close});
}

GamesAchievementsPanel::~GamesAchievementsPanel() {
  // The root may already be gone, in which case Get gives null and there is nothing to destroy.
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

}  // namespace engine
