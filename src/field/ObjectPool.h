#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Random;
class Scene;
class SceneObject;
struct Prefab;
}  // namespace engine

namespace zamborra {

// The bookkeeping of a pool of scene objects made once and lent out: it only grows, never shrinks.
// The owner says how one object is made and activates what it takes; the pool fills, names and lists.
class ObjectPool {
 public:
  // How an object leaves a list: Swap moves the last one into the gap (cheap), Shift keeps the order.
  enum class Removal { Swap, Shift };

  ObjectPool(std::string namePrefix, Removal take, Removal giveBack);

  std::vector<engine::SceneObject*> available;
  std::vector<engine::SceneObject*> active;

  // Makes one new, inactive object for the pool.
  using Maker = std::function<engine::SceneObject&()>;

  void Reserve(std::size_t n);
  void SetMaker(Maker make) { make_ = std::move(make); }
  // Makes `count` objects on the first call only, so a request that comes before the owner's Start
  // and fills the pool early keeps the objects' numbering.
  void Fill(int count);
  // Makes an object and lists it as available, named by its place: prefix + the available count.
  engine::SceneObject& Create();
  // A random available object, now listed as active; one is made first when none is left.
  engine::SceneObject* Take(engine::Random& random);
  // Moves an active object back; false, and nothing changes, for one not out of the pool.
  bool GiveBack(engine::SceneObject* object);
  bool IsOut(const engine::SceneObject* object) const;

  // The most objects ever out at once.
  int MostInUse() const { return mostInUse_; }

  // A fresh inactive copy of `prefab` under `parent`; a bare object named `bareName` without a template.
  static engine::SceneObject& Instantiate(engine::Scene& scene, const engine::Prefab& prefab,
                                          engine::SceneObject* parent, const char* bareName);

 private:
  static void Remove(std::vector<engine::SceneObject*>& list, std::size_t i, Removal how);
  // Records where `active[from..]` now sit.
  void Reindex(std::size_t from);

  static constexpr std::size_t kNotOut = static_cast<std::size_t>(-1);

  std::string prefix_;
  // Where each object the pool made sits in `active`, or kNotOut: filled as they are made, so lending
  // one out and taking it back finds it at once and never allocates.
  std::unordered_map<const engine::SceneObject*, std::size_t> activeAt_;
  Removal take_;
  Removal giveBack_;
  int mostInUse_ = 0;
  Maker make_;
  bool filled_ = false;
};

}  // namespace zamborra
