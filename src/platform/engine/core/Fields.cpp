/*
 * Reads typed values from a JSON object into component fields and reports bad ones as a SceneError
 * naming the place and the key. An absent key leaves the field as it was, so defaults set
 * beforehand survive, and Require covers the keys that must be there. Object references are passed
 * to the loader with a setter to call, while Template copies a JSON node together with the
 * templates and styles visible to the loader.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <engine/core/Fields.h>
#include <engine/core/SceneLoader.h>

namespace engine {

Fields::Fields(const nlohmann::json& values, SceneLoader& loader, std::string where)
    : values_(values), loader_(loader), where_(std::move(where)) {}

void Fields::Fail(const char* key, const std::string& what) const {
  throw SceneError(where_ + ", field \"" + key + "\": " + what);
}

bool Fields::Has(const char* key) const {
  return values_.contains(key);
}

void Fields::Read(const char* key, const std::function<void(const nlohmann::json&)>& read) const {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  try {
    read(*it);
  } catch (const nlohmann::json::exception& e) {
    Fail(key, e.what());
  }
}

void Fields::Get(const char* key, bool& out) const {
  // The conversion throws before the assignment, so a value of the wrong type leaves out
  // unchanged.
  Read(key, [&out](const nlohmann::json& j) { out = j.get<bool>(); });
}
void Fields::Get(const char* key, int& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = j.get<int>(); });
}
void Fields::Get(const char* key, float& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = FloatFromJson(j); });
}
void Fields::Get(const char* key, double& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = j.get<double>(); });
}
void Fields::Get(const char* key, std::string& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = j.get<std::string>(); });
}
void Fields::Get(const char* key, std::vector<std::string>& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = j.get<std::vector<std::string>>(); });
}
void Fields::Get(const char* key, std::vector<Color>& out) const {
  Read(key, [&out](const nlohmann::json& j) { out = j.get<std::vector<Color>>(); });
}

void Fields::Require(const char* key) const {
  auto it = values_.find(key);
  if (it == values_.end()) Fail(key, "missing: this component needs it");
  // A key holding null is still found, so it needs a test of its own. The type is left for Get to
  // check.
  if (it->is_null()) Fail(key, "cannot be null: this component needs it");
}

namespace {
void CheckRange(const Fields& f, const char* key, float value, float lo, float hi) {
  // The negated test also rejects NaN, which fails both comparisons. Both limits are allowed
  // values.
  if (!(value >= lo && value <= hi)) f.Fail(key, fmt::format("{} is outside {} to {}", value, lo, hi));
}
}  // namespace

// The field keeps its value unless the new one is in range: a failed load still wakes what it built.
void Fields::Get(const char* key, float& out, float lo, float hi) const {
  // Starting from the current value means a default is checked as well: 5 with limits 0 to 1 fails
  // even when the key is absent.
  float value = out;
  Get(key, value);
  CheckRange(*this, key, value, lo, hi);
  out = value;
}

void Fields::Get(const char* key, Vector2& out, float lo, float hi) const {
  // Both axes must pass before the field changes: with limits 0 to 1, (0.5, 2) leaves the old x in
  // place too.
  Vector2 value = out;
  Get(key, value);
  CheckRange(*this, key, value.x, lo, hi);
  CheckRange(*this, key, value.y, lo, hi);
  out = value;
}

// Reads one number inside a nested object. An absent key or member returns before the range check,
// so here the current value is not tested.
void Fields::Get(const char* key, const char* member, float& out, float lo, float hi) const {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  if (!it->is_object()) Fail(key, fmt::format("expected an object with \"{}\"", member));
  auto m = it->find(member);
  if (m == it->end()) return;
  float value = out;
  try {
    value = FloatFromJson(*m);
  } catch (const nlohmann::json::exception& e) {
    // Caught here and not through Read, so that the message names the member as well as the key.
    Fail(key, fmt::format("\"{}\": {}", member, e.what()));
  }
  CheckRange(*this, key, value, lo, hi);
  out = value;
}

void Fields::Ref(const char* key, SceneObject*& out) const {
  // The setter writes straight to the caller's field, so that field must still exist when the
  // loader calls it.
  RefResolved(key, [&out](SceneObject* o) {
    out = o;
    return true;
  });
}

void Fields::RefResolved(const char* key, std::function<bool(SceneObject*)> set) const {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Null clears the reference at once, without the loader, and the setter's result is ignored. An
  // absent key does not call the setter.
  if (it->is_null()) {
    set(nullptr);
    return;
  }
  if (!it->is_string()) Fail(key, "expected an object path");
  ResolvePath(it->get<std::string>(), key, std::move(set));
}

void Fields::RefsResolved(const char* key, const std::function<void(std::size_t)>& size,
                          std::function<bool(std::size_t, SceneObject*)> set) const {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  if (!it->is_array()) Fail(key, "expected a list of object paths");
  // The count comes before any element, so the caller can make room for the indices that follow.
  // An empty list reports 0 and defers nothing.
  size(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    // Null is not accepted inside a list, unlike a single reference. Paths before the bad element
    // have already been handed over when this throws.
    if (!(*it)[i].is_string()) Fail(key, "expected a list of object paths");
    // Each element gets its own copy of the setter, bound to its index.
    ResolvePath((*it)[i].get<std::string>(), key, [set, i](SceneObject* o) { return set(i, o); });
  }
}

void Fields::ResolvePath(const std::string& path, const char* key,
                         std::function<bool(SceneObject*)> set) const {
  loader_.Defer(path, where_, key, std::move(set));
}

void Fields::Template(const char* key, Prefab& out) const {
  auto it = values_.find(key);
  // Null counts as absent here and leaves the prefab unchanged, whereas a null reference clears
  // its target.
  if (it == values_.end() || it->is_null()) return;
  const nlohmann::json* node = &*it;
  std::string source = where_ + ", field \"" + key + "\"";
  // Text is looked up as a template name; otherwise the value itself is the template and must be
  // an object.
  if (it->is_string()) {
    const std::string name = it->get<std::string>();
    node = loader_.templates_.Find(name);
    if (!node) Fail(key, "no template named \"" + name + "\" under \"templates\"");
    source = loader_.source_ + ", template \"" + name + "\"";
  }
  if (!node->is_object()) Fail(key, "expected an object or the name of a template");
  // The prefab owns a copy of the node, so it stays usable after the parsed document is gone.
  out.node = std::make_shared<const nlohmann::json>(*node);
  out.templates = loader_.templates_.Visible();
  out.styles = loader_.styles_.Visible();
  out.source = std::move(source);
}

}  // namespace engine
