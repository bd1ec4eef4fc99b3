/*
 * Keeps one UI stop focused for keys and pads and fits a highlight round it. Update drops or
 * replaces a focus that can't stay, finishes a pending area step and handles the confirm key;
 * LateUpdate then applies moves and dismissal and places the highlight. Targets come from
 * Reachable, which fills candidates_ and rects_ with matching indexes, and from Nearest, which
 * picks an index. last_ outlives the focused control, so a successor can be sought where it stood.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Pointer.h>
#include <engine/ui/Button.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/FocusNavigator.h>
#include <engine/ui/FocusStep.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

// An inactive object ends the descent, so its whole subtree is left out. An unusable button is
// skipped, but its children are still searched.
void Collect(SceneObject& o, std::vector<RectTransform*>& out) {
  if (!o.activeSelf()) return;
  if (const Button* b = o.GetComponent<Button>(); b != nullptr && b->IsInteractable())
    if (auto* rect = o.GetComponent<RectTransform>()) out.push_back(rect);
  for (SceneObject* child : o.Children()) Collect(*child, out);
}

}  // namespace

void FocusNavigator::Deserialize(const Fields& f) {
  f.RequiredRef("highlight", highlight);
  f.Get("margin", margin);
  f.Refs("steps", steps);
}

void FocusNavigator::Awake() {
  // The first navigator to wake holds Instance; a later one doesn't replace it, and OnDestroy
  // clears it only for its holder.
  if (Instance == nullptr) Instance = this;
  candidates_.reserve(64);
  rects_.reserve(64);
  highlight->object().SetActive(false);
}

void FocusNavigator::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

const SceneObject* FocusNavigator::Focused() const {
  const RectTransform* stop = focused_.Get();
  return stop != nullptr ? &stop->object() : nullptr;
}

bool FocusNavigator::TakesConfirm() const {
  // lost_ keeps the keys claimed while a successor is sought, and the frame number does so for the
  // rest of a frame whose press removed the focus.
  return focused_.Get() != nullptr || lost_ || pressedFrame_ == time().frameCount;
}

void FocusNavigator::Clear() {
  focused_ = nullptr;
  lost_ = false;
  stepping_ = nullptr;
  // Hiding is part of the state: Update takes a visible highlight without a focus for a lost
  // control and would bring the focus back.
  highlight->object().SetActive(false);
}

FocusStep* FocusNavigator::AreaOf(const RectTransform* stop) const {
  if (stop == nullptr) return nullptr;
  // Where areas overlap, the first one listed in steps wins.
  for (FocusStep* s : steps)
    if (s->Contains(&stop->object())) return s;
  return nullptr;
}

bool FocusNavigator::CanStop(const RectTransform& stop) {
  // An object with a Button is judged as a button alone, even if it is a stepping area too.
  if (const Button* b = stop.object().GetComponent<Button>())
    return b->IsInteractable() && UiRaycaster::Reaches(scene(), stop.object());
  // A stepping area: shown, not under another panel, and nothing to press in its centre.
  for (FocusStep* s : steps)
    if (s->area == &stop.object()) {
      // With a control in the centre, that control is the stop and not the area round it.
      if (!stop.object().activeInHierarchy() || s->AtCentre() != nullptr) return false;
      const SceneObject* hit = UiRaycaster::RaycastTop(scene(), stop.LocalToScreen(stop.rect().center()));
      return hit != nullptr && s->Contains(hit);
    }
  return false;
}

void FocusNavigator::Reachable(std::vector<RectTransform*>& out) {
  out.clear();
  static std::vector<Canvas*> roots;
  UiRegistry::Of(scene()).ScreenDrawRoots(roots);
  for (Canvas* c : roots) Collect(c->object(), out);
  for (FocusStep* s : steps)
    if (auto* area = s->area->GetComponent<RectTransform>()) out.push_back(area);
  // Filtering must come before the rectangles are taken, since an index from Nearest is used on
  // both lists.
  std::erase_if(out, [this](const RectTransform* r) { return !CanStop(*r); });
  rects_.clear();
  for (const RectTransform* r : out) rects_.push_back(r->ScreenRect());
}

void FocusNavigator::Focus(RectTransform* stop) {
  focused_ = stop;
  lost_ = false;
  last_ = stop->ScreenRect();
  highlight->object().SetActive(true);
}

void FocusNavigator::FocusNearest(Vector2 at) {
  Reachable(candidates_);
  // If nothing is reachable, the focus stays empty and lost_ stays set, so a lost focus is sought
  // again on the next Update.
  const int i = Nearest(rects_, nullptr, Move::None, at);
  if (i >= 0) Focus(candidates_[static_cast<std::size_t>(i)]);
}

int FocusNavigator::Nearest(const std::vector<Rect>& candidates, const Rect* from, Move move,
                            Vector2 centre) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  if (from == nullptr || move == Move::None) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const Vector2 d = candidates[i].center() - centre;
      // Squared distance ranks the same as distance; on a tie the earlier candidate stays.
      const float score = d.x * d.x + d.y * d.y;
      if (score < bestScore) best = static_cast<int>(i), bestScore = score;
    }
    return best;
  }
  const Vector2 at = from->center();
  if (move == Move::Next) {
    // Reading order: rows top down (a row is anything whose middle is within half the focus' height).
    const float row = std::max(1.0f, from->height * 0.5f);
    // Screen y grows upwards, so the negated row sorts the top first, then x sorts left to right.
    // With a focus 100 high, rows are 50 apart: middles at 500 and 510 both round to row 10, while
    // 440 falls in row 9 and comes later.
    auto key = [row](Vector2 p) { return std::pair{-std::round(p.y / row), p.x}; };
    const auto here = key(at);
    int first = -1;
    std::pair<float, float> bestKey{std::numeric_limits<float>::max(), 0.0f}, firstKey = bestKey;
    // One pass finds both the smallest key after the focus and the smallest of all, which is the
    // wrap-around target when nothing follows.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const auto k = key(candidates[i].center());
      if (k < firstKey) first = static_cast<int>(i), firstKey = k;
      if (here < k && k < bestKey) best = static_cast<int>(i), bestKey = k;
    }
    return best >= 0 ? best : first;
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Rect& r = candidates[i];
    const Vector2 c = r.center();
    // How far it lies the way of the move, measured between facing edges, and how far off to the side.
    float along = 0.0f, side = 0.0f;
    switch (move) {
      case Move::Up:
        along = r.y - from->yMax(), side = c.x - at.x;
        break;
      case Move::Down:
        along = from->y - r.yMax(), side = c.x - at.x;
        break;
      case Move::Left:
        along = from->x - r.xMax(), side = c.y - at.y;
        break;
      case Move::Right:
        along = r.x - from->xMax(), side = c.y - at.y;
        break;
      default:
        break;
    }
    // Overlapping rectangles count by their middles, so a control inside a larger one is found too.
    if (along < 0.0f) {
      // A negative gap without an overlap means the candidate doesn't lie that way.
      const Rect both = Rect::Intersect(r, *from);
      if (both.width <= 0.0f || both.height <= 0.0f) continue;
      const float middles = move == Move::Up     ? c.y - at.y
                            : move == Move::Down ? at.y - c.y
                            : move == Move::Left ? at.x - c.x
                                                 : c.x - at.x;
      // Middles within a pixel of each other give no clear direction, so such a candidate is left
      // out.
      if (middles <= 1.0f) continue;
      along = 0.0f;
    }
    // 100 ahead and 30 aside scores 160, so it loses to a control 150 straight ahead.
    const float score = along + 2.0f * std::fabs(side);
    if (score < bestScore) best = static_cast<int>(i), bestScore = score;
  }
  return best;
}

void FocusNavigator::MoveFocus(Move move) {
  RectTransform* current = focused_.Get();
  if (current == nullptr) {
    // The first move only shows the focus, on the stop nearest the middle of the screen; its
    // direction isn't used.
    FocusNearest(highlight->canvas()->ScreenSize() * 0.5f);
    return;
  }
  Reachable(candidates_);
  // The current stop is taken out of both lists so that a move can't choose it again. The
  // rectangle goes first, while the iterator still gives the index.
  if (auto it = std::find(candidates_.begin(), candidates_.end(), current); it != candidates_.end()) {
    rects_.erase(rects_.begin() + (it - candidates_.begin()));
    candidates_.erase(it);
  }
  const int i = Nearest(rects_, &last_, move, last_.center());
  if (i < 0) return;
  RectTransform* next = candidates_[static_cast<std::size_t>(i)];
  // Coming into a stepping area, its centre's control is the one to land on.
  if (FocusStep* area = AreaOf(next); area != nullptr && area != AreaOf(current))
    if (Button* middle = area->AtCentre()) next = middle->object().GetComponent<RectTransform>();
  Focus(next);
}

bool FocusNavigator::StepArea(Move move) {
  if (move != Move::Left && move != Move::Right) return false;
  FocusStep* area = AreaOf(focused_.Get());
  // A false answer here, also when Run does nothing, lets LateUpdate move the focus instead.
  if (area == nullptr || !area->Run(move == Move::Right)) return false;
  // The new centre's control takes the focus once the step has moved it in.
  stepping_ = area;
  steppingUntil_ = time().unscaledTime + kStepSettleSeconds;
  return true;
}

void FocusNavigator::Press(RectTransform& stop) {
  // Noted before the click, whose actions may clear the focus or ask TakesConfirm.
  pressedFrame_ = time().frameCount;
  if (Button* b = stop.object().GetComponent<Button>()) {
    b->Click();
  } else if (FocusStep* area = AreaOf(&stop)) {
    // A focused area passes the press to the control in its centre, if one has arrived by now.
    if (Button* middle = area->AtCentre()) middle->Click();
  }
}

void FocusNavigator::Update() {
  if (suspended || Pointer::Of(engine()).Held()) {
    if (focused_.Get() != nullptr || lost_) Clear();
    return;
  }
  RectTransform* current = focused_.Get();
  // A destroyed control leaves the weak reference empty with the highlight still shown; a living
  // one may have become unreachable. Both count as lost.
  if ((current == nullptr && highlight->object().activeSelf()) ||
      (current != nullptr && !CanStop(*current))) {
    // The control went (its panel closed, another opened on top): its nearest neighbour takes over.
    focused_ = nullptr;
    lost_ = true;
  }
  if (focused_.Get() == nullptr && lost_) FocusNearest(last_.center());
  // A step waits until its centre's control can be reached. After the deadline the wait ends and
  // the focus stays where it is.
  if (FocusStep* area = stepping_.Get()) {
    Button* middle = area->AtCentre();
    if (middle != nullptr && UiRaycaster::Reaches(scene(), middle->object())) {
      Focus(middle->object().GetComponent<RectTransform>());
      stepping_ = nullptr;
    } else if (time().unscaledTime > steppingUntil_) {
      stepping_ = nullptr;
    }
  }
  DesktopControls controls(engine());
  if (RectTransform* stop = focused_.Get(); stop != nullptr && controls.ConfirmPressed()) {
    Press(*stop);
    controls.UsePresses();
  }
}

void FocusNavigator::LateUpdate() {
  if (!suspended) {
    // Moves come after every screen's shortcuts, which take a step of their own (a number's minus and
    // plus) before the focus moves.
    DesktopControls controls(engine());
    // One move per frame: with several keys pressed, the first in this order counts.
    const Move move = controls.UpPressed()      ? Move::Up
                      : controls.DownPressed()  ? Move::Down
                      : controls.LeftPressed()  ? Move::Left
                      : controls.RightPressed() ? Move::Right
                      : controls.TabPressed()   ? Move::Next
                                                : Move::None;
    if (move != Move::None && !StepArea(move)) MoveFocus(move);
    // Escape or B that found nothing to close puts the focus away, giving the keys back to play.
    if (controls.BackPressed() || controls.EscapePressed()) Clear();
  }
  Place();
}

void FocusNavigator::Place() {
  const RectTransform* current = focused_.Get();
  if (current == nullptr) return;
  const Rect r = current->ScreenRect();
  // Renewed every frame while the control lives, so moves and the search for a successor start
  // from where it was last seen.
  last_ = r;
  const SceneObject* up = highlight->object().Parent();
  const auto* parent = up != nullptr ? up->GetComponent<RectTransform>() : nullptr;
  if (parent == nullptr) return;  // a highlight with nothing to be placed in
  // The corners go through the parent's space because screen pixels and canvas units differ by the
  // scale.
  const Vector2 lo = parent->ScreenToLocal({r.x, r.y});
  const Vector2 hi = parent->ScreenToLocal({r.xMax(), r.yMax()});
  // With both anchors at the parent's centre, the position is an offset from that centre and the
  // size delta is the full size.
  highlight->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  highlight->SetAnchoredPosition((lo + hi) * 0.5f - parent->rect().center());
  // The margin counts on both sides: a control 200 units wide with margin 12 gets a highlight 224
  // wide.
  highlight->SetSizeDelta({hi.x - lo.x + 2.0f * margin, hi.y - lo.y + 2.0f * margin});
}

}  // namespace engine
