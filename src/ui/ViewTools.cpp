/*
 * Small helpers shared by the views: game state access, immediate property changes, text layout
 * and rewarded videos.
 */
#include "ui/ViewTools.h"

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

namespace zamborra::ViewTools {

// Without a GameManager this is false for every state, so callers may use the instance after a
// true result.
bool StateIs(GameState s) {
  return GameManager::Instance && GameManager::Instance->currentState == s;
}

void SetState(GameState s) {
  if (GameManager::Instance) GameManager::Instance->SetCurrentGameState(s);
}

// The object must carry a RectTransform, as the result is dereferenced untested.
engine::RectTransform& RectOf(const engine::Component& c) {
  return *c.object().GetComponent<engine::RectTransform>();
}

// The running tween is killed first, or its next step would overwrite the new alpha.
void SetAlphaNow(engine::Graphic& g, float alpha) {
  engine::Tweens::Of(g.engine()).Kill(engine::TweenTarget(g));
  g.SetAlpha(alpha);
}

void SetAlphaNow(engine::CanvasGroup& g, float alpha) {
  engine::Tweens::Of(g.engine()).Kill(engine::TweenTarget(g));
  g.SetAlpha(alpha);
}

void SetYNow(engine::RectTransform& rt, float y) {
  engine::Tweens::Of(rt.engine()).Kill(engine::TweenTarget(rt.transform()));
  rt.SetAnchoredY(y);
}

void SetLaidOutText(engine::Text& t, const std::string& text) {
  // The parent's layout is rebuilt right away, so positions fit the new text before the next
  // layout pass.
  t.SetText(text);
  if (engine::RectTransform* parent = RectOf(t).ParentRectTransform())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}

// With no AdManager, failed runs before this returns, so it must not be empty.
void PlayRewarded(std::function<void()> watched, std::function<void()> failed, std::string_view reason) {
  if (AdManager::Instance == nullptr) {
    failed();
    return;
  }
  AdManager::Instance->PlayRewarded(std::move(watched), std::move(failed), AdManager::kGameoverLocation,
                                    reason);
}

}  // namespace zamborra::ViewTools
