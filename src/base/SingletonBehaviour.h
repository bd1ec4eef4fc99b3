#pragma once

#include <engine/core/Component.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

namespace zamborra {

// A scene component with one registered Instance: a later copy destroys its own object.
//   class AdManager : public SingletonBehaviour<AdManager> { ... };
// Subclasses that override Awake or OnDestroy call the base first.
template <typename T>
class SingletonBehaviour : public engine::Component {
 public:
  static inline T* Instance = nullptr;

  void Awake() override {
    if (Instance != nullptr && Instance != this) {
      duplicate_ = true;
      scene().Destroy(&object());
      return;
    }
    Instance = static_cast<T*>(this);
  }

  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 protected:
  // True on a copy that found an Instance already registered and is going away.
  bool IsDuplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
};

}  // namespace zamborra
