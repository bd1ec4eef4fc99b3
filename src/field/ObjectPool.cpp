/*
 * Keeps each pooled object in one of two lists, available or active, with a map from the object to
 * its index in the active list. Take and GiveBack move it across and update the map in the same
 * step, so a return needs no search. The maker must be set before the first Fill or Take, as both
 * can call it. The lists are public, but changing them from outside would put the map out of step.
 */
#include "field/ObjectPool.h"

#include <algorithm>
#include <utility>

#include <engine/core/Prefab.h>
#include <engine/core/Random.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

namespace zamborra {

ObjectPool::ObjectPool(std::string namePrefix, Removal take, Removal giveBack)
    : prefix_(std::move(namePrefix)), take_(take), giveBack_(giveBack) {}

void ObjectPool::Reserve(std::size_t n) {
  available.reserve(n);
  active.reserve(n);
  activeAt_.reserve(n);
}

void ObjectPool::Fill(int count) {
  if (filled_) return;
  filled_ = true;
  for (int i = 0; i < count; ++i) Create();
}

engine::SceneObject& ObjectPool::Create() {
  engine::SceneObject& object = make_();
  activeAt_.emplace(&object, kNotOut);
  available.push_back(&object);
  object.SetName(prefix_ + std::to_string(available.size()));
  return object;
}

engine::SceneObject* ObjectPool::Take(engine::Random& random) {
  if (available.empty()) Create();
  const int last = static_cast<int>(available.size()) - 1;
  // Both ends of the range are included, so the upper bound is the last index, not the size.
  const auto pick = static_cast<std::size_t>(random.Range(0, last));
  engine::SceneObject* object = available[pick];
  Remove(available, pick, take_);
  // Stored before the push, while the size still equals the index the object is about to get.
  activeAt_.at(object) = active.size();
  active.push_back(object);
  mostInUse_ = std::max(mostInUse_, static_cast<int>(active.size()));
  return object;
}

bool ObjectPool::GiveBack(engine::SceneObject* object) {
  const auto it = activeAt_.find(object);
  // A foreign pointer is not in the map, and a second return finds kNotOut; both stop here before
  // any list changes.
  if (it == activeAt_.end() || it->second == kNotOut) return false;
  const std::size_t at = it->second;
  it->second = kNotOut;
  // Returning B from A B C D leaves A C D with Shift, so C and D need new indexes; Swap leaves A D
  // C, and only D does.
  Remove(active, at, giveBack_);
  Reindex(at);
  available.push_back(object);
  return true;
}

bool ObjectPool::IsOut(const engine::SceneObject* object) const {
  const auto it = activeAt_.find(object);
  return it != activeAt_.end() && it->second != kNotOut;
}

void ObjectPool::Reindex(std::size_t from) {
  // After a swap only the moved object changed place; after a shift every one behind the gap did.
  const std::size_t to = giveBack_ == Removal::Swap ? std::min(from + 1, active.size()) : active.size();
  for (std::size_t i = from; i < to; ++i) activeAt_.at(active[i]) = i;
}

engine::SceneObject& ObjectPool::Instantiate(engine::Scene& scene, const engine::Prefab& prefab,
                                             engine::SceneObject* parent, const char* bareName) {
  engine::SceneObject& object =
      prefab ? scene.Instantiate(prefab, parent) : scene.CreateObject(bareName, parent);
  object.SetActive(false);
  return object;
}

void ObjectPool::Remove(std::vector<engine::SceneObject*>& list, std::size_t i, Removal how) {
  if (how == Removal::Swap) {
    list[i] = list.back();
    list.pop_back();
  } else {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace zamborra
