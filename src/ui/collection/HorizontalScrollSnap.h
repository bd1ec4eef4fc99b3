#pragma once

#include <engine/core/Component.h>
#include <engine/ui/DragHandler.h>

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

namespace zamborra {

// Pages for a horizontal scroll view: once a swipe has slowed below the speed threshold, the list
// glides to the nearest page and rests there. Page k is centred when the content's anchored x is
// -k × the page width.
class HorizontalScrollSnap : public engine::Component, public engine::DragHandler {
 public:
  static constexpr const char* kTweenId = "MoveToPage";
  static constexpr float kSnapSeconds = 0.2f;

  float velocityThreshold = 10.0f;
  float pageWidth = 0.0f;
  int pageCount = 0;
  engine::RectTransform* content = nullptr;
  engine::ScrollView* myScrollRect = nullptr;
  bool dragging = false;
  bool moving = false;
  bool reachedPage = false;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void MoveToPage(int pageNumber);
  // One page along, as the keys step the list.
  void NextPage() { MoveToPage(CurrentPage() + 1); }
  void PreviousPage() { MoveToPage(CurrentPage() - 1); }
  static void RegisterActions();
  void MoveToClosestPage();
  // The page whose centre is nearest the middle of the view.
  int CurrentPage() const;

  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;

 private:
  void Measure();
  void GlideTo(float x);
  bool swiped_ = false;  // from a drag's start until the list rests
};

}  // namespace zamborra
