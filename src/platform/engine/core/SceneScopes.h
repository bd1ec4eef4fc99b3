#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// A scene file's named entries of one kind ("templates" or "styles"): the file's own, and those of the
// objects being read, innermost last, each serving its object's subtree.
class SceneScopes {
 public:
  explicit SceneScopes(std::shared_ptr<const nlohmann::json> file = nullptr) : file_(std::move(file)) {}

  // An object's own table: Enter before its components, Leave after its children.
  void Enter(const nlohmann::json* scope) { scopes_.push_back(scope); }
  void Leave() { scopes_.pop_back(); }

  // The innermost entry of that name, else nullptr.
  const nlohmann::json* Find(const std::string& name) const;
  // The entries seen here, inner over outer, for a template object read here.
  std::shared_ptr<const nlohmann::json> Visible() const;

 private:
  std::shared_ptr<const nlohmann::json> file_;
  std::vector<const nlohmann::json*> scopes_;
};

}  // namespace engine
