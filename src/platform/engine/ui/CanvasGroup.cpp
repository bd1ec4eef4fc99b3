/*
 * Combines the canvas groups at and above an object into one alpha or one yes/no answer. The three
 * queries share a single walk up the parents. The flag setters all go through Set, which advances
 * a counter common to all groups and notifies the ray caster, so kept answers can be renewed.
 */
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>

namespace engine {

// Elements cache their UI parts (RectTransform::parts).
CanvasGroup::CanvasGroup() {
  RectTransform::InvalidateLinks();
}
CanvasGroup::~CanvasGroup() {
  RectTransform::InvalidateLinks();
}

namespace {
std::uint64_t g_version = 1;
}  // namespace

void CanvasGroup::Deserialize(const Fields& f) {
  f.Get("alpha", alpha);
  // Starting from the current values keeps a flag that the scene file leaves out.
  bool interactable = interactable_, blocks = blocksRaycasts_, ignore = ignoreParentGroups_;
  f.Get("interactable", interactable);
  f.Get("blocksRaycasts", blocks);
  f.Get("ignoreParentGroups", ignore);
  SetInteractable(interactable);
  SetBlocksRaycasts(blocks);
  SetIgnoreParentGroups(ignore);
}

void CanvasGroup::Set(bool& flag, bool on) {
  // Setting a flag to the value it has leaves the version alone, so doing so every frame costs no
  // cached answers.
  if (flag == on) return;
  flag = on;
  ++g_version;
  UiRaycaster::TargetsChanged();
}
void CanvasGroup::SetInteractable(bool on) {
  Set(interactable_, on);
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
  Set(blocksRaycasts_, on);
}
void CanvasGroup::SetIgnoreParentGroups(bool on) {
  Set(ignoreParentGroups_, on);
}
std::uint64_t CanvasGroup::Version() {
  return g_version;
}

namespace {
// Visits the object's own group first, then outwards, until fn returns false. A group that ignores
// its parents is still counted itself before the walk ends; a disabled group is passed over along
// with its ignore flag.
template <typename Fn>
void ForGroupsAbove(const SceneObject& o, Fn fn) {
  for (const SceneObject* p = &o; p; p = p->Parent()) {
    const auto* g = p->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!fn(*g) || g->ignoreParentGroups()) return;
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& o) {
  float a = 1.0f;
  ForGroupsAbove(o, [&a](const CanvasGroup& g) {
    // Nested groups multiply: 0.5 inside 0.8 gives 0.4.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& o) {
  bool yes = true;
  // The assignment's value is also the visitor's answer, so the first false ends the walk. With no
  // group above, the answer stays true.
  ForGroupsAbove(o, [&yes](const CanvasGroup& g) { return yes = g.interactable(); });
  return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& o) {
  bool yes = true;
  ForGroupsAbove(o, [&yes](const CanvasGroup& g) { return yes = g.blocksRaycasts(); });
  return yes;
}

}  // namespace engine
