/*
 * Shows and hides the pause panel and eases the engine's time scale back to 1. Show pulses the
 * prompt and stops an ease in progress, but does not stop time itself. Hide closes the panel, sets
 * the state to playing and starts the ease unless told to hold time.
 */
#include "ui/PauseView.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "ui/ViewTools.h"

namespace zamborra {

using engine::UiTweens;

void PauseView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("panel", panel_);
  f.RequiredRef("prompt", prompt_);
}

void PauseView::OnDestroy() {
  // The time-scale ease has no scene target; it must not outlive the screens.
  timeTween_.Kill();
}

void PauseView::Show() {
  panel_->object().SetActive(true);
  engine::Text* prompt = prompt_;
  ViewTools::SetAlphaNow(*prompt, 0.0f);
  // Both fades ignore the time scale, so the prompt still pulses when the game is stopped; the
  // second one loops without end.
  UiTweens::Fade(*prompt, 1.0f, 0.2f).SetUpdate(true).OnComplete([prompt] {
    UiTweens::Fade(*prompt, 0.0f, 1.0f).SetUpdate(true).SetLoops(-1, engine::LoopType::Yoyo);
  });
  // A pause during the ease back to speed keeps the game stopped.
  timeTween_.Kill();
}

void PauseView::Hide(bool holdTime) {
  ClosePanel();
  ViewTools::SetState(GameState::Playing);
  if (!holdTime) SetTimeScaleToOne(0.0f);
  if (SoundManager* sound = SoundManager::Instance) {
    sound->ResumeSources();
    sound->Play(Sounds::Resume);
  }
}

void PauseView::ClosePanel() {
  panel_->object().SetActive(false);
}

bool PauseView::Open() const {
  return panel_->object().activeInHierarchy();
}

void PauseView::SetTimeScaleToOne(float delay) {
  engine::Log::Info("Setting Time Scale to One");
  // The ease starts from the scale at the time of the call: one cut off at 0.4 goes on from 0.4
  // instead of dropping to 0.
  const float current = time().timeScale;
  if (current >= 1.0f) return;
  timeTween_.Kill();
  timeTween_ =
      engine::Tweens::Of(engine())
          .To(engine::TweenTarget(*this), current, 1.0f, 0.8f, [this](float v) { engine().SetTimeScale(v); })
          .SetEase(engine::Ease::InSine)
          .SetDelay(delay)
          .SetUpdate(true);
}

}  // namespace zamborra
