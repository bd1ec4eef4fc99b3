/*
 * Looks names up from the innermost entered scope outwards, then in the file's own table, and
 * flattens those layers into one table on request.
 */
#include <engine/core/SceneScopes.h>

namespace engine {

using nlohmann::json;

const json* SceneScopes::Find(const std::string& name) const {
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
    if (auto it = (*scope)->find(name); it != (*scope)->end()) return &*it;
  if (file_)
    if (auto it = file_->find(name); it != file_->end()) return &*it;
  return nullptr;
}

std::shared_ptr<const json> SceneScopes::Visible() const {
  if (scopes_.empty()) return file_;
  // Merges into a copy, which leaves the shared file table unchanged; later scopes overwrite equal
  // names.
  auto all = std::make_shared<json>(file_ ? *file_ : json::object());
  for (const json* scope : scopes_) all->update(*scope);
  return all;
}

}  // namespace engine
