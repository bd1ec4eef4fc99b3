#pragma once

#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Prefab.h>
#include <engine/tween/Ease.h>
#include <engine/ui/DragHandler.h>

namespace engine {
class RectTransform;
}

namespace zamborra {

class TankSkinUIContainer;

// A carousel of tank parts: five cells that loop without end. A step slides every cell by one spacing;
// the cell that leaves one side comes back at the other with the next number, and a step that ends on
// an unlocked part puts it on the tank. Stepped by its controls or by a horizontal swipe over it.
class LoopingList : public engine::Component, public engine::DragHandler {
 public:
  static constexpr int kCells = 5;
  static constexpr int kCentre = 2;

  engine::RectTransform* content = nullptr;
  // The cell's template; the first copy is the leftmost cell.
  engine::Prefab cellPrefab;
  engine::RectTransform* originalObject = nullptr;
  float spacing = 300.0f;
  engine::Ease easeEffect = engine::Ease::OutBack;
  float timeForEase = 0.25f;
  bool isTop = true;
  // Canvas units a finger must travel sideways for a swipe to step the carousel.
  float swipeDistance = 60.0f;
  bool moving = false;
  std::vector<engine::RectTransform*> objects;
  std::vector<TankSkinUIContainer*> tankSkins;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  void ForceOrder(int currId);
  void MoveLeft();
  void MoveRight();
  void MoveRightInstant();
  void CheckPositions(bool applyTankSkin);
  int GetCurrentSelected() const;
  int GetSkinID(int myIndex, bool checkForward) const;
  void FadeAll(float alpha, float time, float delay);

  // The part numbers the cells show, left to right.
  std::vector<int> Numbers() const;
  TankSkinUIContainer* Centre() const;

  void OnEndDrag(const engine::PointerEvent& e) override;

  static void RegisterActions();

 private:
  void Step(float by);
  int MaxSkins() const;
  TankSkinUIContainer* Cell(int index) const;
};

}  // namespace zamborra
