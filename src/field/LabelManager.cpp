#include "field/LabelManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace zamborra {

void LabelManager::Deserialize(const engine::Fields& f) {
  f.Template("labelPrefab", labelPrefab);
  f.Ref("worldCanvas", worldCanvas);
}

void LabelManager::Awake() {
  if (Instance != nullptr && Instance != this) {
    scene().Destroy(&object());
    return;
  }
  Instance = this;
  pool_.Reserve(kPoolSize * 2);
}

void LabelManager::Start() {
  if (Instance == this) Fill();
}

void LabelManager::Fill() {
  // Also on a request that comes before this component's Start, so the pool keeps its numbering.
  if (filled_) return;
  filled_ = true;
  for (int i = 0; i < kPoolSize; ++i) CreateLabel();
}

void LabelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::SceneObject& LabelManager::CreateLabel() {
  engine::SceneObject* parent = worldCanvas ? worldCanvas : &object();
  engine::SceneObject& label =
      labelPrefab ? scene().Instantiate(labelPrefab, parent) : scene().CreateObject("Label", parent);
  label.SetActive(false);
  label.transform().localPosition = {};
  label.transform().localRotation = 0.0f;
  label.transform().localScale = engine::Vector3::One();
  pool_.Add(label);
  return label;
}

engine::SceneObject* LabelManager::GetLabel() {
  Fill();
  if (availableLabels.empty()) CreateLabel();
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
