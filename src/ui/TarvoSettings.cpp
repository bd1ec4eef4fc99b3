/*
 * Drives the settings panel: the sound, vibration and play-recording switches, and the panel's
 * opening and closing. Awake finds the icons and the label on the switches' first children and
 * loads the stored choices, so it must run before a switch is used. Each switch's setter flips the
 * current value, stores it and redraws its icon or label. Show and Hide animate the blocker,
 * container and close button, and the shown flag lets Hide act only once the opening has finished.
 */
#include "ui/TarvoSettings.h"

#include <fmt/format.h>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneObject.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "base/PrefKeys.h"

namespace zamborra {

namespace {
using engine::Ease;
using engine::UiTweens;

// The icon image on a switch's first child.
engine::Image* IconOf(engine::Button& button, const char* field) {
  const auto& children = button.object().Children();
  // A switch with no children and one whose first child lacks an Image both give null here, so a
  // wrongly built scene stops in Awake with the field and path named, not later in SetIcons.
  engine::Image* icon = children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
  if (icon == nullptr)
    throw engine::SceneError(
        fmt::format("TarvoSettings: the first child of \"{}\" ({}) needs an Image for its icon", field,
                    button.object().Path()));
  return icon;
}
}  // namespace

void TarvoSettings::Deserialize(const engine::Fields& f) {
  f.Get("disableSound", disableSound);
  f.Get("disableVibration", disableVibration);
  f.Get("soundOnSprite", soundOnSprite);
  f.Get("soundOffSprite", soundOffSprite);
  f.Get("vibrationOnSprite", vibrationOnSprite);
  f.Get("vibrationOffSprite", vibrationOffSprite);
  f.RequiredRef("blocker", blocker_);
  f.RequiredRef("mainContainer", mainContainer_);
  f.RequiredRef("closeButton", closeButton_);
  f.RequiredRef("soundButton", soundButton_);
  f.RequiredRef("vibrationsButton", vibrationsButton_);
  f.RequiredRef("recordPlayButton", recordPlayButton_);
}

void TarvoSettings::Awake() {
  SingletonBehaviour<TarvoSettings>::Awake();
  if (IsDuplicate()) return;
  soundIcon_ = IconOf(*soundButton_, "soundButton");
  vibrationIcon_ = IconOf(*vibrationsButton_, "vibrationsButton");
  const auto& children = recordPlayButton_->object().Children();
  recordPlayLabel_ = children.empty() ? nullptr : children.front()->GetComponent<engine::Text>();
  if (recordPlayLabel_ == nullptr)
    throw engine::SceneError(
        fmt::format("TarvoSettings: the first child of \"recordPlayButton\" ({}) needs a Text",
                    recordPlayButton_->object().Path()));
  const auto& prefs = engine::PreferenceStore::Of(engine());
  // Only a stored 1 counts as on; another number reads as off.
  vibrationOnOff = PrefKeys::kSettingsVibration.Get(prefs) == 1;
  soundOnOff = PrefKeys::kSettingsSound.Get(prefs) == 1;
  SetIcons();
  SetRecordPlayLabel();
  // A disabled switch keeps showing its stored state and merely takes no taps.
  soundButton_->SetInteractable(!disableSound);
  vibrationsButton_->SetInteractable(!disableVibration);
}

void TarvoSettings::SetIcons() {
  soundIcon_->SetSprite(soundOnOff ? soundOnSprite : soundOffSprite);
  vibrationIcon_->SetSprite(vibrationOnOff ? vibrationOnSprite : vibrationOffSprite);
}

// The argument is ignored: each call flips the value, so two calls with true end where they began.
void TarvoSettings::SetIsSoundOnOff(bool) {
  soundOnOff = !soundOnOff;
  PrefKeys::kSettingsSound.Set(engine::PreferenceStore::Of(engine()), soundOnOff ? 1 : 0);
  // Subscribers receive the muted state, the opposite of soundOnOff: switching the sound off
  // raises true.
  if (SoundMuted.HasSubscribers()) SoundMuted.Raise(!soundOnOff);
  SetIcons();
}

void TarvoSettings::SetIsVibrationOnOff(bool) {
  vibrationOnOff = !vibrationOnOff;
  PrefKeys::kSettingsVibration.Set(engine::PreferenceStore::Of(engine()), vibrationOnOff ? 1 : 0);
  SetIcons();
}

// Reads the store on each call, since no copy is kept here. With nothing stored the default of 1
// means on, so the first tap writes 0.
bool TarvoSettings::IsRecordPlayOnOff() const {
  return engine::PreferenceStore::Of(engine()).GetInt(engine::PublisherSdk::kAnalyticsKey, 1) == 1;
}

// The same answer the first start's question stored: off, the analytics record nothing.
void TarvoSettings::SetIsRecordPlayOnOff(bool) {
  engine::PreferenceStore::Of(engine()).SetInt(engine::PublisherSdk::kAnalyticsKey,
                                               IsRecordPlayOnOff() ? 0 : 1);
  // Must follow the write, because the label's text is read back from the store.
  SetRecordPlayLabel();
}

void TarvoSettings::SetRecordPlayLabel() {
  recordPlayLabel_->SetText(IsRecordPlayOnOff() ? "RECORD MY PLAY: ON" : "RECORD MY PLAY: OFF");
}

void TarvoSettings::StopTweens() {
  auto& tweens = engine::Tweens::Of(engine());
  tweens.KillObject(blocker_->object());
  tweens.KillObject(mainContainer_->object());
  tweens.KillObject(closeButton_->object());
}

void TarvoSettings::Show() {
  // A closing still in progress would end by deactivating the three objects, so it has to be
  // stopped before they are opened again.
  StopTweens();
  auto& tweens = engine::Tweens::Of(engine());
  blocker_->object().SetActive(true);
  mainContainer_->object().SetActive(true);
  closeButton_->object().SetActive(true);
  UiTweens::Fade(*blocker_, 0.75f, 0.2f);
  engine::RectTransform* close = closeButton_;
  // The container grows from its present scale, which a finished Hide leaves at 0. Until these
  // 0.33 s are over shown stays false and Hide does nothing; the close button grows after that.
  tweens.Scale(mainContainer_->transform(), 1.0f, 0.33f).SetEase(Ease::OutBack).OnComplete([this, close] {
    shown = true;
    engine::Tweens::Of(engine()).Scale(close->transform(), 1.0f, 0.1f).SetEase(Ease::OutBack);
  });
}

void TarvoSettings::Hide() {
  if (!shown) return;
  // Cleared at once, so a second call during the closing returns early instead of restarting the
  // tweens.
  shown = false;
  StopTweens();
  auto& tweens = engine::Tweens::Of(engine());
  UiTweens::Fade(*blocker_, 0.0f, 0.2f);
  tweens.Scale(closeButton_->transform(), 0.0f, 0.2f).SetEase(Ease::InBack);
  // This is the longest of the three tweens, 0.33 s against 0.2 s, so the fade and the button have
  // finished when its end deactivates the objects.
  tweens.Scale(mainContainer_->transform(), 0.0f, 0.33f).SetEase(Ease::InBack).OnComplete([this] {
    closeButton_->object().SetActive(false);
    blocker_->object().SetActive(false);
    mainContainer_->object().SetActive(false);
  });
}

// Unlike shown, this can already be true while the panel is still growing and stays so while it
// shrinks.
bool TarvoSettings::Open() const {
  return mainContainer_->object().activeInHierarchy();
}

}  // namespace zamborra
