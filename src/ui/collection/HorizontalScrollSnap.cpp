/*
 * Brings a horizontal scroll view to rest on whole pages. A drag raises the dragging and moving
 * flags; its end clears them along with reachedPage, and Update then waits for the list to slow
 * down before it calls MoveToClosestPage. That method and MoveToPage both finish in GlideTo, whose
 * completion settles the flags and has CustomizationUIManager update its selected skyline. Glides
 * share one tween id, so a new drag can stop the one under way.
 */
#include "ui/collection/HorizontalScrollSnap.h"

#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Ease.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/ScrollView.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiTweens.h>

#include "ui/collection/CustomizationUIManager.h"

namespace zamborra {

void HorizontalScrollSnap::Deserialize(const engine::Fields& f) {
  f.Get("velocityThreshold", velocityThreshold);
}

void HorizontalScrollSnap::Awake() {
  myScrollRect = object().GetComponent<engine::ScrollView>();
  if (myScrollRect) content = myScrollRect->content;
}

void HorizontalScrollSnap::Start() {
  Measure();
  // The list counts as resting from the start, so Update does not snap it until a drag or a glide
  // clears this flag.
  reachedPage = true;
}

// The first child's width stands for every page. Without a child, or without its RectTransform,
// the width is 0 and Update measures again on the next frame.
void HorizontalScrollSnap::Measure() {
  if (!content) return;
  const auto& pages = content->object().Children();
  pageCount = static_cast<int>(pages.size());
  const auto* first = pages.empty() ? nullptr : pages.front()->GetComponent<engine::RectTransform>();
  pageWidth = first ? first->Size().x : 0.0f;
}

void HorizontalScrollSnap::Update() {
  if (pageWidth == 0.0f) Measure();
  // Sent each frame of a swipe, through to the end of its glide. A move begun by MoveToPage alone
  // does not raise swiped_ and sends nothing.
  if (swiped_ && CustomizationUIManager::Instance) CustomizationUIManager::Instance->SkylineListMoving();
  if (!myScrollRect || dragging || reachedPage) return;
  if (std::fabs(myScrollRect->velocity().x) < velocityThreshold) MoveToClosestPage();
}

// The content's x falls as the pages advance: with pages 400 wide, x = -900 gives 2.25 and so page
// 2.
int HorizontalScrollSnap::CurrentPage() const {
  if (!content || pageWidth <= 0.0f || pageCount <= 0) return 0;
  const int k = static_cast<int>(std::nearbyint(-content->anchoredPosition().x / pageWidth));
  return std::clamp(k, 0, pageCount - 1);
}

void HorizontalScrollSnap::GlideTo(float x) {
  moving = true;
  reachedPage = false;
  // The scroll view's own inertia would otherwise move the content against the tween.
  if (myScrollRect) myScrollRect->StopMovement();
  auto& tweens = engine::Tweens::Of(engine());
  tweens.Kill(kTweenId);
  engine::UiTweens::AnchorPosX(*content, x, kSnapSeconds)
      .SetEase(engine::Ease::InOutSine)
      .SetId(kTweenId)
      .SetUpdate(true)
      .OnComplete([this] {
        moving = false;
        reachedPage = true;
        swiped_ = false;
        if (CustomizationUIManager::Instance) CustomizationUIManager::Instance->UpdateSelectedSkyline();
      });
}

// Here k keeps the sign of x, so it is zero or negative. With three pages 400 wide, x = -650 gives
// -1.625, which rounds to -2 and glides to -800.
void HorizontalScrollSnap::MoveToClosestPage() {
  if (moving || !content || pageWidth <= 0.0f) return;
  // Halves go to the even page (the default rounding mode). A glide past either end comes back to the
  // first or last page rather than resting beside the list.
  const int k = std::clamp(static_cast<int>(std::nearbyint(content->anchoredPosition().x / pageWidth)),
                           -std::max(pageCount - 1, 0), 0);
  const int w = static_cast<int>(std::nearbyint(pageWidth));
  GlideTo(static_cast<float>(k * w));
}

void HorizontalScrollSnap::MoveToPage(int pageNumber) {
  // The flag covers a finger on the list as well as a glide, so page steps are ignored during
  // both.
  if (moving) return;
  // Fetches the references if they are not set yet, so a page can be asked for before Awake has
  // run.
  if (!myScrollRect) Awake();
  if (!content) return;
  Measure();
  const int p = std::clamp(pageNumber, 0, std::max(pageCount - 1, 0));
  GlideTo(-pageWidth * static_cast<float>(p));
}

void HorizontalScrollSnap::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<HorizontalScrollSnap>("HorizontalScrollSnap", "NextPage", &HorizontalScrollSnap::NextPage);
  actions.Add<HorizontalScrollSnap>("HorizontalScrollSnap", "PreviousPage",
                                    &HorizontalScrollSnap::PreviousPage);
}

void HorizontalScrollSnap::OnBeginDrag(const engine::PointerEvent&) {
  engine::Tweens::Of(engine()).Kill(kTweenId);
  dragging = true;
  moving = true;
  swiped_ = true;
}

void HorizontalScrollSnap::OnDisable() {
  // A list hidden under the finger (the drawer closed mid-drag) gets no end of the drag: it lets go
  // here, and snaps to a page when it shows again.
  if (!dragging) return;
  dragging = false;
  moving = false;
  reachedPage = false;
}

// Clearing reachedPage lets Update look for a page again, and clearing moving lets
// MoveToClosestPage act on it.
void HorizontalScrollSnap::OnEndDrag(const engine::PointerEvent&) {
  dragging = false;
  moving = false;
  reachedPage = false;
}

}  // namespace zamborra
