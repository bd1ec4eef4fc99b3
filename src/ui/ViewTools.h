#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/GameState.h"

namespace engine {
class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

namespace zamborra {

// Small steps the screens share.
namespace ViewTools {

// The game state of GameManager (false / nothing without one in the scene).
bool StateIs(GameState s);
void SetState(GameState s);

// The rectangle of a UI part (every part of a canvas has one).
engine::RectTransform& RectOf(const engine::Component& c);

// Instant changes: running tweens of the same value stop first, so none overwrites them afterwards.
void SetAlphaNow(engine::Graphic& g, float alpha);
void SetAlphaNow(engine::CanvasGroup& g, float alpha);
void SetYNow(engine::RectTransform& rt, float y);

// A text inside a layout group: the group is laid out again at once for its new width.
void SetLaidOutText(engine::Text& t, const std::string& text);

// Asks AdManager for a rewarded video (location "Gameover"); with no advertising front in the scene a
// video that cannot play is a failed one, never a frozen screen.
void PlayRewarded(std::function<void()> watched, std::function<void()> failed, std::string_view reason);

}  // namespace ViewTools
}  // namespace zamborra
