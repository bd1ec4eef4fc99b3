#pragma once

#include <cstdint>
#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Lifetime.h>
#include <engine/render/Rect.h>

namespace engine {

class Button;
class FocusStep;
class RectTransform;
class SceneObject;

// Keyboard and controller focus over a scene's controls, as desktop and console UI toolkits give it:
// the arrows, the d-pad and the stick move a visible focus to the nearest control in that direction
// that a tap could reach now (so only the topmost panel's controls), Tab to the next one in reading
// order, and Enter, Space or the pad's A press it. The focus shows on the first move and goes away
// with Escape or B when nothing is left to close, with a touch, and while the game plays
// (`suspended`). A focus whose control goes (a panel closed over it or opened on top) moves to the
// nearest control that can be reached.
//
// Steps: inside an area (a carousel, a page list) left and right run the area's actions instead of
// moving the focus, so the area steps with the focus kept on it; an area is a stop of its own while no
// control shows in its centre.
//
// Authored: {"type": "FocusNavigator", "highlight": "FocusHighlight/Frame", "margin": 12,
//            "steps": ["KeyShortcuts/Bodies", ...]}   (objects with a FocusStep)
class FocusNavigator : public Component {
 public:
  static constexpr int kExecutionOrder = -100;       // before every screen's key shortcuts
  static constexpr double kStepSettleSeconds = 1.0;  // how long a step's new centre is waited for

  enum class Move { None, Up, Down, Left, Right, Next };

  RectTransform* highlight = nullptr;  // drawn round the focused control
  float margin = 12.0f;                // canvas units of the highlight round the control
  std::vector<FocusStep*> steps;
  bool suspended = false;  // set by the game while the keys play instead

  static inline FocusNavigator* Instance = nullptr;

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // The focused control (or stepping area), null while no focus shows.
  const SceneObject* Focused() const;
  // Whether the confirm keys belong to the focus this frame (it is shown, or it just pressed something).
  bool TakesConfirm() const;
  // Hides the focus.
  void Clear();

  // Which of `candidates` (screen rectangles) a move from `from` reaches: the nearest one lying that
  // way, a sideways offset counting double; -1 when none does. Without `from`, the one nearest `centre`.
  // Next takes the following one in reading order (top to bottom, left to right), round to the first.
  static int Nearest(const std::vector<Rect>& candidates, const Rect* from, Move move, Vector2 centre);

 private:
  // The stops a tap could reach now (controls, and stepping areas showing none in their centre), with
  // their screen rectangles in rects_.
  void Reachable(std::vector<RectTransform*>& out);
  bool CanStop(const RectTransform& stop);
  FocusStep* AreaOf(const RectTransform* stop) const;
  void Focus(RectTransform* stop);
  void FocusNearest(Vector2 at);
  void MoveFocus(Move move);
  bool StepArea(Move move);
  void Press(RectTransform& stop);
  void Place();

  Weak<RectTransform> focused_;
  Rect last_{};        // the focused stop's last screen rectangle, to find its successor
  bool lost_ = false;  // the focused stop went: its successor is found next
  std::int64_t pressedFrame_ = -1;
  Weak<FocusStep> stepping_;  // a step whose centre has not shown its control yet
  double steppingUntil_ = 0.0;
  std::vector<RectTransform*> candidates_;
  std::vector<Rect> rects_;
};

}  // namespace engine
