#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/SceneScopes.h>

namespace engine {

// The named component styles a scene file's objects may use (see SceneLoader.h). Also for code that
// reads a scene file without building it and must see the fields its components will have.
class SceneStyles : public SceneScopes {
 public:
  using SceneScopes::SceneScopes;

  // The component's fields over those of the style it names; nullptr when it names none. A bad style
  // is a SceneError that starts with `here` (the file and the object).
  std::unique_ptr<nlohmann::json> Apply(const nlohmann::json& component, const std::string& here) const;
  // The component's type, its own or its style's; null when it has neither.
  nlohmann::json TypeOf(const nlohmann::json& component) const;
};

}  // namespace engine
