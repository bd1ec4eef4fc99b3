/*
 * Owns the scene's objects and drives their components through their life. Register either
 * activates a component or, during a build, holds it in toAwake_ until the outermost EndBuild.
 * RunStarts later moves the ready ones from toStart_ into the update lists. Destruction is
 * requested with a mark and carried out by FlushDestroyed. The component lists hold plain
 * pointers, so they must be purged before an object is freed.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneLoader.h>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
  toStart_.reserve(256);
  started_.reserve(256);
}

const nlohmann::json& Scene::Settings() const {
  return *settings_;
}

void Scene::SetSettings(nlohmann::json settings) {
  *settings_ = std::move(settings);
}

Scene::~Scene() {
  tearingDown_ = true;
  // A copy, because DestroyNow removes each root from roots_.
  auto roots = roots_;
  for (auto* root : roots) DestroyNow(*root);
  // Objects are freed only after every root has been torn down, so callbacks can still reach
  // objects destroyed before them. The extensions go last and are still there during those
  // callbacks.
  objects_.clear();
  extensions_.Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  // Held by unique_ptr, so the object keeps its address when objects_ grows and the returned
  // reference stays good.
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  ++hierarchyVersion_;
  o.RefreshActiveInHierarchy();
  return o;
}

SceneObject& Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
  return SceneLoader::Instantiate(*this, prefab, parent,
                                  registry_ ? *registry_ : ComponentRegistry::Global());
}

void Scene::Destroy(SceneObject* object) {
  if (object) MarkForDestroy(*object);
}

// "Canvas/HUD/Score" looks for a root named Canvas and asks it for "HUD/Score". Roots may share a
// name: if the first lacks the child, the next is tried. Roots marked for destruction are passed
// over.
SceneObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto* root : roots_) {
    if (root->destroyRequested_ || root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (auto* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::EndBuild() {
  // Builds may nest; only the end of the outermost one wakes components, when the whole tree
  // exists.
  if (--building_ > 0) return;
  // Moved out first, since an Awake below may run a build of its own that fills toAwake_ again.
  auto batch = std::move(toAwake_);
  toAwake_.clear();
  auto dropped = [](const SceneObject* o) {
    for (; o != nullptr; o = o->Parent())
      if (o->Destroyed()) return true;
    return false;
  };
  // Tested just before each call, not once for the batch, because an earlier Awake may have
  // destroyed or deactivated a later component's object.
  for (auto* c : batch)
    if (!c->destroyed_ && !dropped(c->object_) && c->object_->activeInHierarchy()) Activate(*c);
}

void Scene::AbandonBuild() {
  // An inner build leaves the list to the outer one; the outermost drops it, so none of the
  // waiting components is woken from it.
  if (--building_ > 0) return;
  toAwake_.clear();
}

int Scene::LayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Scene::LayerName(int index) const {
  // A lasting empty string, so that an index out of range can still return a reference.
  static const std::string unknown;
  return index >= 0 && static_cast<std::size_t>(index) < layers_.size() ? layers_[index] : unknown;
}

void Scene::Register(Component& c) {
  // The creation number breaks ties between equal execution orders in RunStarts.
  c.creationSeq_ = seq_++;
  if (building_ > 0)
    toAwake_.push_back(&c);
  else if (c.object_->activeInHierarchy())
    Activate(c);
}

void Scene::Activate(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call, so that activating the component again from within its own Awake does
    // not repeat it.
    c.awoken_ = true;
    c.Awake();
  }
  MayStart(c);
  // Every condition is read after Awake, which may have disabled or destroyed the component or
  // deactivated its object.
  if (c.enabled_ && !c.onEnableCalled_ && !c.destroyed_ && c.object_->activeInHierarchy()) {
    c.onEnableCalled_ = true;
    c.OnEnable();
  }
}

void Scene::Deactivate(Component& c) {
  // OnDisable is paired with OnEnable: a component that never had the one does not get the other.
  // Its routines are cancelled first, so OnDisable finds them already stopped.
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  engine_.routines().CancelOwnedBy(&c);
  c.OnDisable();
}

void Scene::RunStarts() {
  if (toStart_.empty()) return;
  // Kept between calls so that the swap below reuses the storage of both vectors.
  static thread_local std::vector<Component*> ready;
  ready.clear();
  // Components that become ready during the Start calls below wait for the next frame.
  ready.swap(toStart_);
  std::erase_if(ready,
                [](const Component* c) { return c->started_ || !c->awoken_ || !c->IsActiveAndEnabled(); });
  if (ready.empty()) return;
  // The order is total (creation numbers are unique), so repeats end up side by side.
  std::sort(ready.begin(), ready.end(), [](const Component* a, const Component* b) {
    // Lower execution order first, then older first: orders 0, -10, 0 with creation numbers 3, 7,
    // 5 start as 7, 3, 5.
    return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                    : a->creationSeq_ < b->creationSeq_;
  });
  ready.erase(std::unique(ready.begin(), ready.end()), ready.end());
  for (auto* c : ready) {
    c->started_ = true;
    started_.push_back(c);
    updates_.push_back(c);
    lateUpdates_.push_back(c);
  }
  for (auto* c : ready)
    if (c->IsActiveAndEnabled()) c->Start();
}

void Scene::RunEach(std::vector<Component*>& list, void (Component::*call)(), bool Component::*none) {
  // The count is fixed up front, so components appended by a call wait for the next run. Indexing
  // stays valid if that append reallocates the list.
  const std::size_t count = list.size();
  bool dropped = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->IsActiveAndEnabled()) continue;
    (c->*call)();
    // The `none` flag is read after the call. Flagged components leave the list only after the
    // loop, so no index shifts during it.
    dropped |= c->*none;
  }
  if (dropped) std::erase_if(list, [none](const Component* c) { return c->*none; });
}

void Scene::RunUpdates() {
  RunEach(updates_, &Component::Update, &Component::noUpdate_);
}

void Scene::RunLateUpdates() {
  RunEach(lateUpdates_, &Component::LateUpdate, &Component::noLateUpdate_);
}

void Scene::MarkForDestroy(SceneObject& o) {
  if (o.destroyRequested_) return;
  o.destroyRequested_ = true;
  toDestroy_.push_back(&o);
}

void Scene::FlushDestroyed() {
  if (toDestroy_.empty()) return;
  // An OnDestroy may request further destructions, so batches are taken until none is left.
  while (!toDestroy_.empty()) {
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto* o : batch) {
      // Skip objects already gone with a destroyed parent.
      bool alive = std::any_of(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
      // Only the pointer's value was compared above, as the object behind it may already be freed.
      if (alive) DestroyNow(*o);
    }
  }
  auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(toStart_, gone);
  std::erase_if(started_, gone);
  std::erase_if(updates_, gone);
  std::erase_if(lateUpdates_, gone);
  std::erase_if(toAwake_, gone);
}

void Scene::DestroyNow(SceneObject& o) {
  // Set here too, so a Destroy call on this object from its own callbacks is ignored and does not
  // queue a pointer about to be freed.
  o.destroyRequested_ = true;
  // Children go first, from a copy, since each one removes itself from children_.
  auto children = o.children_;
  for (auto* child : children) DestroyNow(*child);
  const bool wasActive = o.activeInHierarchy();
  // All components are disabled before the first OnDestroy, so during OnDisable none of the
  // object's own components has been destroyed by this call.
  for (auto& c : o.components_) {
    if (wasActive) Deactivate(*c);
    // Also catches routines started in OnDisable, or by a component that was not enabled.
    engine_.routines().CancelOwnedBy(c.get());
  }
  for (auto& c : o.components_) {
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    c->destroyed_ = true;
    // Weak references read as null from here on, even before the memory is freed.
    c->lifetime_.End();
  }
  o.lifetime_.End();
  std::erase(o.parent_ ? o.parent_->children_ : roots_, &o);
  ++hierarchyVersion_;
  if (tearingDown_) {
    // The whole scene goes; the objects vector is cleared by the destructor.
    return;
  }
  // The lists must be purged before the object is erased from objects_: the test reads destroyed_
  // from components that the erase frees.
  auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(toStart_, gone);
  std::erase_if(started_, gone);
  std::erase_if(updates_, gone);
  std::erase_if(lateUpdates_, gone);
  std::erase_if(toAwake_, gone);
  std::erase_if(objects_, [&o](auto& p) { return p.get() == &o; });
}

void Scene::SendApplicationPause(bool paused) {
  // Collected before the first call, because a callback that creates objects would grow objects_
  // in the middle of the walk.
  std::vector<Component*> all;
  for (auto& o : objects_)
    if (o->activeInHierarchy())
      for (auto& c : o->components_)
        if (c->IsActiveAndEnabled()) all.push_back(c.get());
  for (auto* c : all)
    if (!c->destroyed_) c->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
  // Gathered first for the same reason as in SendApplicationPause.
  std::vector<Component*> all;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->IsActiveAndEnabled()) all.push_back(c.get());
  for (auto* c : all)
    if (!c->destroyed_) c->OnApplicationQuit();
}

}  // namespace engine
