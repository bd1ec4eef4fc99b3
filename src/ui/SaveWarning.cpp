/*
 * Has the store retry its refused writes once a second and, after the first failure, shows the
 * message a single time for four seconds.
 */
#include "ui/SaveWarning.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/PreferenceStore.h>

namespace zamborra {

void SaveWarning::Deserialize(const engine::Fields& f) {
  f.Ref("message", message_);
}

void SaveWarning::Update() {
  auto& store = engine::PreferenceStore::Of(engine());
  // Real time: the retry and the message go on while the game is paused.
  const auto& clock = time();
  sinceRetry_ += clock.unscaledDeltaTime;
  if (sinceRetry_ >= kRetrySeconds) {
    sinceRetry_ = 0.0f;
    store.RetryPending();
  }
  // The flag stays set after the message is hidden, so EverFailed remaining true does not show it
  // again.
  if (!shown_ && store.EverFailed()) {
    shown_ = true;
    hideAt_ = clock.unscaledTime + kShownSeconds;
    if (message_) message_->SetActive(true);
  } else if (shown_ && message_ && message_->activeSelf() && clock.unscaledTime >= hideAt_) {
    message_->SetActive(false);
  }
}

}  // namespace zamborra
