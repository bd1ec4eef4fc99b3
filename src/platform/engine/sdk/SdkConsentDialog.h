#pragma once

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Button;
class PreferenceStore;
class Scene;
class Text;

// The SDK's first-start questions, over the current scene: whether the game may record what is played
// (on this computer only; either answer goes on to the game, declining keeps analytics off) and then the
// age check (an age picked with - and +, then confirm). Each answer is stored as it is given, so a start
// that was cut short asks only what is still open.
//
// Objects (for taps by path): "SdkConsent/Privacy/Accept", "SdkConsent/Privacy/Decline",
// "SdkConsent/Age/Minus", "SdkConsent/Age/Plus", "SdkConsent/Age/Confirm"; the age shown is
// "SdkConsent/Age/Value".
class SdkConsentDialog {
 public:
  enum class Step { Privacy, Age, Done };

  static constexpr int kMinAge = 1;
  static constexpr int kMaxAge = 99;
  static constexpr int kStartAge = 16;

  SdkConsentDialog(Scene& scene, PreferenceStore& prefs);
  ~SdkConsentDialog();
  SdkConsentDialog(const SdkConsentDialog&) = delete;
  SdkConsentDialog& operator=(const SdkConsentDialog&) = delete;

  Step step() const { return step_; }
  bool Done() const { return step_ == Step::Done; }
  int age() const { return age_; }
  // False once its objects went with their scene.
  bool Alive() const { return static_cast<bool>(root_); }

  // The controls' actions.
  void Accept();
  void Decline();
  void ChangeAge(int by);
  void Confirm();

 private:
  void Build(Scene& scene);
  void ShowStep();
  void Answer(bool recordPlay);

  PreferenceStore& prefs_;
  Step step_ = Step::Privacy;
  int age_ = kStartAge;
  Weak<SceneObject> root_;
  SceneObject* privacy_ = nullptr;
  SceneObject* ageCheck_ = nullptr;
  Text* ageText_ = nullptr;
  Subscription onAccept_, onDecline_, onMinus_, onPlus_, onConfirm_;
};

}  // namespace engine
