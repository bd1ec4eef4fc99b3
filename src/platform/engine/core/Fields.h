#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include <engine/core/JsonTypes.h>
#include <engine/core/Prefab.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneObject.h>

namespace engine {

class SceneLoader;

// The values authored for one component in a scene file. A missing key leaves the field's default;
// a value of the wrong form stops loading with a message naming the file, object, component and key.
class Fields {
 public:
  Fields(const nlohmann::json& values, SceneLoader& loader, std::string where);

  const nlohmann::json& Json() const { return values_; }
  bool Has(const char* key) const;

  // The value of `key` in `out` (a float must fit a float).
  void Get(const char* key, bool& out) const;
  void Get(const char* key, int& out) const;
  void Get(const char* key, float& out) const;
  void Get(const char* key, double& out) const;
  void Get(const char* key, std::string& out) const;
  void Get(const char* key, std::vector<std::string>& out) const;
  void Get(const char* key, std::vector<Color>& out) const;
  // Any other type with a from_json of its own (vectors, colours, eases).
  template <typename T>
  void Get(const char* key, T& out) const {
    Read(key, [&out](const nlohmann::json& value) { from_json(value, out); });
  }

  // Numbers that must lie within [lo, hi] (physics values: Box2D asserts on anything else).
  void Get(const char* key, float& out, float lo, float hi) const;
  void Get(const char* key, Vector2& out, float lo, float hi) const;
  // A member of an object-valued key, within [lo, hi] ("material": {"friction": ...}).
  void Get(const char* key, const char* member, float& out, float lo, float hi) const;

  // A reference to another object by path ("Canvas/HUD/Score"; "./Child" is relative to the root of
  // the object tree being built). Resolved once the whole tree exists; an unknown path stops loading.
  void Ref(const char* key, SceneObject*& out) const;
  template <typename C>
  void Ref(const char* key, C*& out) const {
    RefResolved(key, [&out](SceneObject* o) {
      out = o ? o->GetComponent<C>() : nullptr;
      return !o || out;
    });
  }
  template <typename C>
  void Refs(const char* key, std::vector<C*>& out) const {
    RefsResolved(
        key, [&out](std::size_t count) { out.assign(count, nullptr); },
        [&out](std::size_t i, SceneObject* o) {
          if constexpr (std::is_same_v<C, SceneObject>) {
            out[i] = o;
          } else {
            out[i] = o ? o->GetComponent<C>() : nullptr;
          }
          return out[i] != nullptr;
        });
  }
  // As Ref and Refs, for the parts a component cannot work without: the key must be there and name an
  // object (null is refused too), so the component needs no check for a part left out.
  void RequiredRef(const char* key, SceneObject*& out) const {
    Require(key);
    Ref(key, out);
  }
  template <typename C>
  void RequiredRef(const char* key, C*& out) const {
    Require(key);
    Ref(key, out);
  }
  template <typename C>
  void RequiredRefs(const char* key, std::vector<C*>& out) const {
    Require(key);
    Refs(key, out);
  }
  // A template object (an object subtree in the file, or a path to one under "templates").
  void Template(const char* key, Prefab& out) const;

  [[noreturn]] void Fail(const char* key, const std::string& what) const;

 private:
  // Calls `read` with the value of `key` if it is there; the library's errors name the key.
  void Read(const char* key, const std::function<void(const nlohmann::json&)>& read) const;
  void Require(const char* key) const;
  // A list of paths: `size` is told its length, then `set` each element once it is resolved.
  void RefsResolved(const char* key, const std::function<void(std::size_t)>& size,
                    std::function<bool(std::size_t, SceneObject*)> set) const;
  // `set` answers false when the object lacks the component the field wants.
  void RefResolved(const char* key, std::function<bool(SceneObject*)> set) const;
  void ResolvePath(const std::string& path, const char* key, std::function<bool(SceneObject*)> set) const;
  const nlohmann::json& values_;
  SceneLoader& loader_;
  std::string where_;
};

}  // namespace engine
