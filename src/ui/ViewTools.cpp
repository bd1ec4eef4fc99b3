/*
 * Gives the views null-tolerant access to the game state, immediate changes of alpha and position,
 * and one way to ask for a rewarded video. It keeps no state of its own.
 */
#include "ui/ViewTools.h"

#include <engine/core/Component.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "game/GameManager.h"
#include "services/AdManager.h"

namespace zamborra::ViewTools {

bool StateIs(GameState s) {
  return GameManager::Instance && GameManager::Instance->currentState == s;
}

void SetState(GameState s) {
  if (GameManager::Instance) GameManager::Instance->SetCurrentGameState(s);
}

// The result is dereferenced unchecked, so the component must sit on an object with a
// RectTransform.
engine::RectTransform& RectOf(const engine::Component& c) {
  return *c.object().GetComponent<engine::RectTransform>();
}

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

// The text is set before the rebuild so that the parent measures the new width; without a parent
// rectangle only the text changes.
void SetLaidOutText(engine::Text& t, const std::string& text) {
  t.SetText(text);
  if (engine::RectTransform* parent = RectOf(t).ParentRectTransform())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}

// Without an AdManager, failed runs before this returns, so callers must be ready for it at once
// and must not pass an empty function.
void PlayRewarded(std::function<void()> watched, std::function<void()> failed, std::string_view reason) {
  if (AdManager::Instance == nullptr) {
    failed();
    return;
  }
  AdManager::Instance->PlayRewarded(std::move(watched), std::move(failed), AdManager::kGameoverLocation,
                                    reason);
}

}  // namespace zamborra::ViewTools
