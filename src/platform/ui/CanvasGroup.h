#pragma once

#include "platform/core/Component.h"

namespace engine {

class SceneObject;

// Fades and locks a whole UI subtree: alpha multiplies into everything below (and into nested groups),
// interactable false makes every control below unusable, blocksRaycasts false lets the pointer through
// the subtree. ignoreParentGroups stops the groups above from counting.
class CanvasGroup : public Component {
 public:
  CanvasGroup();
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Deserialize(const Fields& f) override;

  void SetAlpha(float a) { alpha = a; }

  // What the groups at and above an object make of it.
  static float AlphaAt(const SceneObject& o);
  static bool InteractableAt(const SceneObject& o);
  static bool BlocksRaycastsAt(const SceneObject& o);
};

}  // namespace engine
