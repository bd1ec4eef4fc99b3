/*
 * Lends out text labels parented to the world canvas and resets them on return, so that the next
 * borrower does not inherit a turn, scale or colour. Awake must set the maker before anything
 * fills the pool; after that, Start or an earlier GetLabel does the filling.
 */
#include "field/LabelManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Text.h>

namespace zamborra {

void LabelManager::Deserialize(const engine::Fields& f) {
  f.Template("labelPrefab", labelPrefab);
  f.Ref("worldCanvas", worldCanvas);
}

void LabelManager::Awake() {
  SingletonBehaviour::Awake();
  // A duplicate gets no maker, which is why Start must not fill its pool either.
  if (IsDuplicate()) return;
  // Room for 40 labels before a list has to grow during play.
  pool_.Reserve(kPoolSize * 2);
  pool_.SetMaker([this]() -> engine::SceneObject& { return MakeLabel(); });
}

void LabelManager::Start() {
  if (!IsDuplicate()) pool_.Fill(kPoolSize);
}

engine::SceneObject& LabelManager::MakeLabel() {
  engine::SceneObject* parent = worldCanvas ? worldCanvas : &object();
  engine::SceneObject& label = ObjectPool::Instantiate(scene(), labelPrefab, parent, "Label");
  label.transform().localPosition = {};
  label.transform().localRotation = 0.0f;
  label.transform().localScale = engine::Vector3::One();
  return label;
}

engine::SceneObject* LabelManager::GetLabel() {
  // Does nothing once the pool is filled; it serves callers that ask before Start has run.
  pool_.Fill(kPoolSize);
  return pool_.Take(engine().random());
}

void LabelManager::ReturnLabel(engine::SceneObject* label) {
  // Membership, not the active flag: a label is handed out inactive, and a second return of the same
  // label must not put it into the available list twice.
  if (!pool_.GiveBack(label)) return;
  label->SetActive(false);
  label->transform().localRotation = 0.0f;
  ResetText(*label);
  label->transform().localScale = engine::Vector3::One();
}

void LabelManager::ResetText(engine::SceneObject& label) {
  if (auto* text = label.GetComponentInChildren<engine::Text>(true)) text->color = {0.0f, 0.0f, 0.0f, 0.6f};
}

}  // namespace zamborra
