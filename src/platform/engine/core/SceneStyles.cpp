/*
 * Lays a component's JSON over the style it names, found through the lookup inherited from
 * SceneScopes: Apply builds the merged object and throws on a bad style, while TypeOf answers null
 * when no type can be found.
 */
#include <fmt/format.h>

#include <engine/core/SceneError.h>
#include <engine/core/SceneStyles.h>

namespace engine {

using nlohmann::json;

std::unique_ptr<json> SceneStyles::Apply(const json& component, const std::string& here) const {
  auto named = component.find("style");
  if (named == component.end()) return nullptr;
  const bool typed = component.contains("type") && component["type"].is_string();
  const std::string where = typed ? here + ", component " + component["type"].get<std::string>() : here;
  if (!named->is_string()) throw SceneError(where + ": \"style\" needs a style name");
  const std::string name = named->get<std::string>();
  const json* style = Find(name);
  if (!style) throw SceneError(where + ": no style named \"" + name + "\"");
  if (!style->is_object()) throw SceneError(where + ": the style \"" + name + "\" must be an object");
  // The types are compared when the component's is a string and the style has one; a style without
  // a type fits any component.
  if (typed && style->contains("type") && (*style)["type"] != component["type"])
    throw SceneError(
        fmt::format("{}: the style \"{}\" is for {} components", where, name, (*style)["type"].dump()));
  // The style itself must stay as it is for other components. Style {"size": 1, "color": 2} under
  // {"style": "s", "size": 3} gives size 3 and color 2. A "style" field inside the style is
  // copied, not followed.
  auto fields = std::make_unique<json>(*style);
  for (auto it = component.begin(); it != component.end(); ++it)
    if (it.key() != "style") (*fields)[it.key()] = *it;
  return fields;
}

json SceneStyles::TypeOf(const json& component) const {
  if (component.contains("type")) return component["type"];
  const json* style = component.contains("style") && component["style"].is_string()
                          ? Find(component["style"].get<std::string>())
                          : nullptr;
  return style && style->is_object() ? style->value("type", json()) : json();
}

}  // namespace engine
