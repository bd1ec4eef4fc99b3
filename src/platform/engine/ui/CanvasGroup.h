#pragma once

#include <cstdint>

#include <engine/core/Component.h>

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

  void Deserialize(const Fields& f) override;

  void SetAlpha(float a) { alpha = a; }

  // The flags are set through here, so what is kept about them (ray cast answers, controls' looks) knows
  // when they change (Version).
  bool interactable() const { return interactable_; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetInteractable(bool on);
  void SetBlocksRaycasts(bool on);
  void SetIgnoreParentGroups(bool on);
  // Counts the changes of any group's flags.
  static std::uint64_t Version();

  // What the groups at and above an object make of it.
  static float AlphaAt(const SceneObject& o);
  static bool InteractableAt(const SceneObject& o);
  static bool BlocksRaycastsAt(const SceneObject& o);

 private:
  void Set(bool& flag, bool on);

  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
