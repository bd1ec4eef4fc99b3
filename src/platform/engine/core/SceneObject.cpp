/*
 * Keeps the tree of objects and, for each object, a stored flag that tells whether it and its
 * ancestors are switched on. A switch first refreshes the flags of the subtree, then walks it
 * again to have the scene activate or deactivate the components. A move to another parent relinks
 * the object and refreshes the same flags.
 */
#include <algorithm>

#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActiveInHierarchy() {
  // Reads the parent's stored flag, so parents must be refreshed before their children.
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // An unchanged flag means nothing below changes either, so the walk can stop here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Awake components switched on by a move under an active parent start as those switched on do.
  if (now)
    for (auto& c : components_)
      if (c->awoken_ && !c->destroyed_) scene_.MayStart(*c);
  for (SceneObject* child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  CountSwitch();
  // Under an inactive parent only the object's own switch changes; no callbacks run.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  // The flags first: the callbacks below see the hierarchy as it now is.
  RefreshActiveInHierarchy();
  if (parentActive && !destroyRequested_) PropagateActive(active);
}

void SceneObject::CountSwitch() {
  SceneObject* top = this;
  while (top->parent_) top = top->parent_;
  ++top->treeSwitches_;
}

void SceneObject::PropagateActive(bool nowActive) {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if (nowActive)
      scene_.Activate(*c);
    else
      scene_.Deactivate(*c);
  }
  if (children_.empty()) return;
  // Children may be reparented by callbacks; walk a copy. The copies share one buffer (nested calls
  // stack theirs above ours), so pooled objects switching on and off allocate nothing.
  thread_local std::vector<SceneObject*> copies;
  // Positions are used instead of iterators, because a nested call may grow the buffer and move
  // it.
  const std::size_t start = copies.size();
  copies.insert(copies.end(), children_.begin(), children_.end());
  const std::size_t end = copies.size();
  for (std::size_t i = start; i < end; ++i)
    if (copies[i]->activeSelf_) copies[i]->PropagateActive(nowActive);
  copies.resize(start);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Taken before relinking, while the old parent still applies.
  const Vector3 world = transform_.Position();
  const float worldRot = transform_.Rotation();
  auto& oldList = parent_ ? parent_->children_ : scene_.roots_;
  std::erase(oldList, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_.roots_).push_back(this);
  ++scene_.hierarchyVersion_;
  RefreshActiveInHierarchy();
  if (keepWorld) {
    transform_.SetPosition(world);
    transform_.SetRotation(worldRot);
  }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  // An empty path gives the object itself. "A/B" looks for A among the direct children, then B
  // among A's.
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* child : current->children_)
      if (!child->destroyRequested_ && child->name_ == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::Attach(std::unique_ptr<Component> c, int executionOrder) {
  c->object_ = this;
  c->executionOrder_ = executionOrder;
  // Taken before the move, which leaves `c` empty.
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Comes last, so the scene sees a component that already has its object and order.
  scene_.Register(ref);
}

}  // namespace engine
