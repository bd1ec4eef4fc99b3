/*
 * Shows the sign-in question and records the reply without acting on it. Either button goes
 * through Answer into result_, which GameServices::Animate polls before it passes the reply on and
 * destroys the dialog.
 */
#include <engine/core/Scene.h>
#include <engine/sdk/GamesSignInDialog.h>
#include <engine/sdk/SdkUi.h>
#include <engine/ui/Button.h>

namespace engine {

GamesSignInDialog::GamesSignInDialog(Scene& scene) {
  SceneObject& root = SdkUi::Overlay(scene, "GamesSignIn", SdkUi::kDim);
  root_ = &root;
  SceneObject& panel = SdkUi::Element(root, "Panel", {0, 0}, {920, 1040});
  SdkUi::AddImage(panel, "panel");
  SdkUi::AddImage(SdkUi::Element(panel, "Icon", {0, 330}, {220, 220}), "icon_leaderboard");
  SdkUi::AddText(SdkUi::Element(panel, "Title", {0, 160}, {820, 110}), "Game services", 72, SdkUi::kTitle);
  SdkUi::AddText(SdkUi::Element(panel, "Body", {0, 10}, {780, 200}),
                 "Sign in to keep your best scores on the leaderboard and see how you do each day and week.",
                 44, SdkUi::kBody);
  auto& signIn =
      SdkUi::AddButton(SdkUi::Element(panel, "SignIn", {0, -200}, {560, 160}), "button_green", "SIGN IN", 64);
  onSignIn_ = signIn.onClick.Subscribe([this] { Answer(true); });
  auto& notNow =
      SdkUi::AddButton(SdkUi::Element(panel, "NotNow", {0, -380}, {560, 140}), "button_grey", "NOT NOW", 56);
  onNotNow_ = notNow.onClick.Subscribe([this] { Answer(false); });
  SdkUi::AddShortcuts(root, {&signIn}, {&notNow});
}

// If the scene has already taken the overlay with it, the weak pointer is null and there is
// nothing to destroy.
GamesSignInDialog::~GamesSignInDialog() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

// The first answer stands: pressing the second button before the next Animate changes nothing.
void GamesSignInDialog::Answer(bool signIn) {
  if (!result_) result_ = signIn;
}

}  // namespace engine
