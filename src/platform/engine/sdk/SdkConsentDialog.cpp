/*
 * Asks the first-start questions and writes the answers to the preference store. Both panels are
 * built once under one overlay, and the current step decides which of them is visible. Buttons and
 * keys run the same public actions; each action first checks that its step is the current one,
 * then changes the state and redraws. The overlay stays up after the last step, until the dialog
 * is destroyed.
 */
#include <algorithm>
#include <string>

#include <engine/core/Scene.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/sdk/SdkConsentDialog.h>
#include <engine/sdk/SdkUi.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/Button.h>
#include <engine/ui/KeyShortcuts.h>
#include <engine/ui/Text.h>

namespace engine {

SdkConsentDialog::SdkConsentDialog(Scene& scene, PreferenceStore& prefs) : prefs_(prefs) {
  // A privacy answer kept from an earlier start skips that question, so a start cut short goes
  // straight to the age check.
  if (prefs_.GetInt(PublisherSdk::kPrivacyKey, 0) == 1) step_ = Step::Age;
  // A stored age outside the range is pulled back in, so 150 becomes 99; with nothing stored the
  // picker starts at 16.
  age_ = std::clamp(prefs_.GetInt(PublisherSdk::kAgeKey, kStartAge), kMinAge, kMaxAge);
  // Build has to come first: it leaves both panels active on the same spot with an empty age, and
  // ShowStep then hides one and fills in the number.
  Build(scene);
  ShowStep();
}

// The scene may have destroyed the objects already; the weak root then gives null and nothing is
// left to remove.
SdkConsentDialog::~SdkConsentDialog() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

void SdkConsentDialog::Build(Scene& scene) {
  SceneObject& root = SdkUi::Overlay(scene, "SdkConsent", SdkUi::kDim);
  root_ = &root;

  privacy_ = &SdkUi::Element(root, "Privacy", {0, 0}, {920, 1080});
  SdkUi::AddImage(*privacy_, "panel");
  SdkUi::AddText(SdkUi::Element(*privacy_, "Title", {0, 400}, {800, 120}), "Your privacy", 72, SdkUi::kTitle);
  SdkUi::AddText(SdkUi::Element(*privacy_, "Body", {0, 60}, {780, 520}),
                 "Nothing leaves this computer: the videos that pay rewards are practice videos "
                 "that come with the game. To help tune the levels, the game can record what you "
                 "play (levels, coins won and spent) in its data folder on this computer only. Allow it?",
                 44, SdkUi::kBody);
  auto& accept = SdkUi::AddButton(SdkUi::Element(*privacy_, "Accept", {-200, -380}, {360, 170}),
                                  "button_green", "YES", 64);
  onAccept_ = accept.onClick.Subscribe([this] { Accept(); });
  auto& decline = SdkUi::AddButton(SdkUi::Element(*privacy_, "Decline", {200, -380}, {360, 170}),
                                   "button_blue", "NO", 64);
  onDecline_ = decline.onClick.Subscribe([this] { Decline(); });

  ageCheck_ = &SdkUi::Element(root, "Age", {0, 0}, {920, 1080});
  SdkUi::AddImage(*ageCheck_, "panel");
  SdkUi::AddText(SdkUi::Element(*ageCheck_, "Title", {0, 400}, {800, 120}), "How old are you?", 72,
                 SdkUi::kTitle);
  SdkUi::AddText(SdkUi::Element(*ageCheck_, "Body", {0, 250}, {780, 160}),
                 "Your age decides which videos we may show you.", 44, SdkUi::kBody);
  ageText_ =
      &SdkUi::AddText(SdkUi::Element(*ageCheck_, "Value", {0, 20}, {300, 200}), "", 150, SdkUi::kTitle);
  auto& minus =
      SdkUi::AddButton(SdkUi::Element(*ageCheck_, "Minus", {-280, 20}, {170, 170}), "button_blue", "-", 100);
  onMinus_ = minus.onClick.Subscribe([this] { ChangeAge(-1); });
  auto& plus =
      SdkUi::AddButton(SdkUi::Element(*ageCheck_, "Plus", {280, 20}, {170, 170}), "button_blue", "+", 100);
  onPlus_ = plus.onClick.Subscribe([this] { ChangeAge(1); });
  auto& confirm = SdkUi::AddButton(SdkUi::Element(*ageCheck_, "Confirm", {0, -380}, {560, 170}),
                                   "button_green", "CONFIRM", 64);
  onConfirm_ = confirm.onClick.Subscribe([this] { Confirm(); });

  // Keyboard and controller players answer with Enter / A and step the age with the arrows.
  auto& keys = SdkUi::AddShortcuts(root, {&accept, &confirm}, {&decline});
  // Buttons of both panels can share the key lists because ShowStep leaves at most one panel
  // active. The age check has no back action.
  keys.left = {&minus};
  keys.right = {&plus};
}

void SdkConsentDialog::ShowStep() {
  // The panel pointers are valid only while the root lives. Without it the answers are still
  // stored and the step still moves on.
  if (!Alive()) return;
  privacy_->SetActive(step_ == Step::Privacy);
  ageCheck_->SetActive(step_ == Step::Age);
  ageText_->SetText(std::to_string(age_));
}

void SdkConsentDialog::Accept() {
  Answer(true);
}

void SdkConsentDialog::Decline() {
  Answer(false);
}

void SdkConsentDialog::Answer(bool recordPlay) {
  if (step_ != Step::Privacy) return;
  prefs_.SetInt(PublisherSdk::kAnalyticsKey, recordPlay ? 1 : 0);
  // Marks the question as answered, so declining stores 1 here as well; the choice itself is in
  // the analytics key, written first.
  prefs_.SetInt(PublisherSdk::kPrivacyKey, 1);
  step_ = prefs_.GetInt(PublisherSdk::kAgePassedKey, 0) == 1 ? Step::Done : Step::Age;
  ShowStep();
}

void SdkConsentDialog::ChangeAge(int by) {
  if (step_ != Step::Age) return;
  age_ = std::clamp(age_ + by, kMinAge, kMaxAge);
  ShowStep();
}

void SdkConsentDialog::Confirm() {
  if (step_ != Step::Age) return;
  prefs_.SetInt(PublisherSdk::kAgeKey, age_);
  prefs_.SetInt(PublisherSdk::kAgePassedKey, 1);
  step_ = Step::Done;
  ShowStep();
}

}  // namespace engine
