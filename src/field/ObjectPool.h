#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Random;
class SceneObject;
}  // namespace engine

namespace zamborra {

// The bookkeeping of a pool of scene objects made once and lent out: it only grows, never shrinks.
// The owner makes, resets and activates the objects; the pool only lists them.
class ObjectPool {
 public:
  // How an object leaves a list: Swap moves the last one into the gap (cheap), Shift keeps the order.
  enum class Removal { Swap, Shift };

  ObjectPool(std::string namePrefix, Removal take, Removal giveBack);

  std::vector<engine::SceneObject*> available;
  std::vector<engine::SceneObject*> active;

  void Reserve(std::size_t n);
  // Lists a new object as available and names it by its place: prefix + the available count.
  void Add(engine::SceneObject& object);
  // A random available object, now listed as active. The owner adds one first when none is left.
  engine::SceneObject* Take(engine::Random& random);
  // Moves an active object back; false, and nothing changes, for one not out of the pool.
  bool GiveBack(engine::SceneObject* object);
  bool IsOut(const engine::SceneObject* object) const;

  // The most objects ever out at once.
  int MostInUse() const { return mostInUse_; }

 private:
  static void Remove(std::vector<engine::SceneObject*>& list, std::size_t i, Removal how);

  std::string prefix_;
  Removal take_;
  Removal giveBack_;
  int mostInUse_ = 0;
};

}  // namespace zamborra
