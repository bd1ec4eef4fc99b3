#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// A template object: the JSON of an object subtree, built afresh by Scene::Instantiate.
struct Prefab {
  std::shared_ptr<const nlohmann::json> node;
  std::shared_ptr<const nlohmann::json> templates;  // named templates the subtree may refer to
  std::shared_ptr<const nlohmann::json> styles;     // named component styles the subtree may use
  std::string source;                               // file and path it came from, for messages
  explicit operator bool() const { return node != nullptr; }
};

}  // namespace engine
