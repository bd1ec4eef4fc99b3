/*
 * Runs a carousel in which the order of `objects` is the order on screen, and a cell's number
 * follows from its neighbour's. Step slides the cells, and the last tween's completion calls
 * CheckPositions, which wraps the cell that went out of range, renumbers it, marks the centre and
 * passes the selection to CustomizationManager. The moving flag refuses further steps until that
 * is done. ForceOrder sets the numbers directly, outwards from the centre. tankSkins keeps the
 * cells in creation order and is used for fading.
 */
#include "ui/collection/LoopingList.h"

#include <algorithm>

#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiTweens.h>

#include "progression/CustomizationManager.h"
#include "ui/collection/TankSkinUIContainer.h"

namespace zamborra {

void LoopingList::Deserialize(const engine::Fields& f) {
  f.Ref("content", content);
  f.Template("cellPrefab", cellPrefab);
  f.Get("spacing", spacing);
  f.Get("easeEffect", easeEffect);
  f.Get("timeForEase", timeForEase);
  f.Get("isTop", isTop);
  f.Get("swipeDistance", swipeDistance);
}

void LoopingList::Awake() {
  if (!content || !cellPrefab) return;
  const char* prefix = isTop ? "TankPartTopUI_" : "TankPartBottomUI_";
  for (int k = 0; k < kCells; ++k) {
    engine::SceneObject& cell = scene().Instantiate(cellPrefab, &content->object());
    cell.SetName(prefix + std::to_string(k + 1));
    auto* rect = cell.GetComponent<engine::RectTransform>();
    auto* skin = cell.GetComponent<TankSkinUIContainer>();
    // A cell lacking either component joins neither list, so the two lists stay equally long.
    if (!rect || !skin) continue;
    // With a spacing of 300 the cells start at -600, -300, 0, 300 and 600.
    rect->SetAnchoredPosition({(k - kCentre) * spacing, 0.0f});
    skin->isTop = isTop;
    // Hidden until the tab fades the carousel in.
    skin->UpdateAlpha(0.0f);
    if (k == 0) originalObject = rect;
    objects.push_back(rect);
    tankSkins.push_back(skin);
  }
}

int LoopingList::MaxSkins() const {
  return CustomizationManager::Instance ? CustomizationManager::Instance->maxTankSkins : 1;
}

TankSkinUIContainer* LoopingList::Cell(int index) const {
  if (index < 0 || index >= static_cast<int>(objects.size())) return nullptr;
  return objects[index]->object().GetComponent<TankSkinUIContainer>();
}

TankSkinUIContainer* LoopingList::Centre() const {
  return Cell(kCentre);
}

std::vector<int> LoopingList::Numbers() const {
  std::vector<int> numbers;
  for (int i = 0; i < static_cast<int>(objects.size()); ++i)
    if (const TankSkinUIContainer* c = Cell(i)) numbers.push_back(c->currId);
  return numbers;
}

// Counts on from the left neighbour, or back from the right one for index 0, which has no left
// neighbour, and when checkForward is set. Numbers wrap at both ends: with 10 skins, 10 is
// followed by 1 and 1 is preceded by 10. A missing neighbour gives 1.
int LoopingList::GetSkinID(int myIndex, bool checkForward) const {
  const bool fromRight = myIndex == 0 || checkForward;
  const TankSkinUIContainer* neighbour = Cell(fromRight ? myIndex + 1 : myIndex - 1);
  if (!neighbour) return 1;
  const int n = neighbour->currId + (fromRight ? -1 : 1);
  if (n > MaxSkins()) return 1;
  if (n < 1) return MaxSkins();
  return n;
}

// Returns -1 when the centre is locked or absent; CheckPositions hands that value to SetTank
// unchanged.
int LoopingList::GetCurrentSelected() const {
  const TankSkinUIContainer* c = Centre();
  if (!c || c->isLocked) return -1;
  return c->currId;
}

void LoopingList::CheckPositions(bool applyTankSkin) {
  // Resting cells lie within two spacings of the centre, so only a cell that has stepped out is
  // beyond the bound. With a spacing of 300, a left step takes the cell at -600 to -900, and it
  // reappears at 600.
  const float bound = 2.0f * spacing;
  // A snapshot: the wrapped cell moves within `objects` while we walk it.
  engine::RectTransform* snapshot[kCells] = {};
  const int count = std::min(static_cast<int>(objects.size()), kCells);
  std::copy_n(objects.begin(), count, snapshot);
  for (int i = 0; i < count; ++i) {
    engine::RectTransform* cell = snapshot[i];
    const float x = cell->anchoredPosition().x;
    if (x < -bound) {
      cell->SetAnchoredPosition({bound, 0.0f});
      std::erase(objects, cell);
      objects.push_back(cell);
    } else if (x > bound) {
      cell->SetAnchoredPosition({-bound, 0.0f});
      std::erase(objects, cell);
      objects.insert(objects.begin(), cell);
    }
    // Looked up after any wrap, because the number depends on the new place: after a left step the
    // wrapped cell is at index 4 and takes index 3's number plus one.
    const int now = static_cast<int>(std::find(objects.begin(), objects.end(), cell) - objects.begin());
    // Cells that kept their neighbours keep their number; only the wrapped one changes.
    if (TankSkinUIContainer* c = cell->object().GetComponent<TankSkinUIContainer>())
      c->SetSkin(GetSkinID(now, false));
  }
  // A second pass, because the centre is not settled until every wrap has been made.
  for (int i = 0; i < count; ++i) {
    if (TankSkinUIContainer* c = Cell(i)) {
      c->isCenter = i == kCentre;
      c->CheckLock(i == kCentre);
    }
  }
  if (applyTankSkin && CustomizationManager::Instance)
    CustomizationManager::Instance->SetTank(GetCurrentSelected(), isTop);
  moving = false;
}

void LoopingList::ForceOrder(int currId) {
  // The lines below use the cells without null checks, so all five must exist.
  if (static_cast<int>(objects.size()) < kCells) return;
  CheckPositions(false);
  // The centre comes first, since the others are derived from it in turn. With 10 skins and currId
  // 1, the row reads 9, 10, 1, 2, 3.
  Cell(kCentre)->SetSkin(currId);
  Cell(3)->SetSkin(GetSkinID(3, false));
  Cell(4)->SetSkin(GetSkinID(4, false));
  // checkForward makes cell 1 count back from the centre; otherwise it would count up from cell 0,
  // which still has its old number.
  Cell(1)->SetSkin(GetSkinID(1, true));
  Cell(0)->SetSkin(GetSkinID(0, true));
  Centre()->CheckLock(true);
}

void LoopingList::Step(float by) {
  if (moving || objects.empty()) return;
  moving = true;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    engine::RectTransform* cell = objects[i];
    auto tween =
        engine::UiTweens::AnchorPosX(*cell, cell->anchoredPosition().x + by, timeForEase).SetEase(easeEffect);
    // The tweens all last timeForEase, so the last cell's completion can stand for the whole row.
    if (i + 1 == objects.size()) tween.OnComplete([this] { CheckPositions(true); });
  }
}

void LoopingList::MoveLeft() {
  Step(-spacing);
}

void LoopingList::MoveRight() {
  Step(spacing);
}

// Shifts the cells by minus one spacing, the same direction as MoveLeft, without a tween and
// without changing the tank.
void LoopingList::MoveRightInstant() {
  for (engine::RectTransform* cell : objects) cell->SetAnchoredX(cell->anchoredPosition().x - spacing);
  CheckPositions(false);
}

void LoopingList::FadeAll(float alpha, float time, float delay) {
  for (TankSkinUIContainer* skin : tankSkins) skin->Fade(alpha, time, delay);
}

void LoopingList::OnEndDrag(const engine::PointerEvent& e) {
  if (!content) return;
  // Both points are converted to the content's local space, so the threshold does not depend on
  // screen resolution. With a threshold of 60, a dx of -80 steps left and 40 does nothing.
  const float dx = content->ScreenToLocal(e.position).x - content->ScreenToLocal(e.pressPosition).x;
  if (dx <= -swipeDistance) MoveLeft();
  if (dx >= swipeDistance) MoveRight();
}

void LoopingList::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<LoopingList>("LoopingList", "MoveLeft", &LoopingList::MoveLeft);
  actions.Add<LoopingList>("LoopingList", "MoveRight", &LoopingList::MoveRight);
  actions.Add<LoopingList>("LoopingList", "MoveRightInstant", &LoopingList::MoveRightInstant);
}

}  // namespace zamborra
