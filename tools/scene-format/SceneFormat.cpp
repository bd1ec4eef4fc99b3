/*
 * Lays out JSON by measuring a value before breaking it. Format builds the one-line form with
 * Inline and keeps it where it fits; otherwise it opens the value and calls itself for the
 * entries, two columns deeper. The key a value stands under decides, through OpenFor, how its list
 * opens.
 */
#include "SceneFormat.h"

namespace zamborra::tools {

namespace {
using nlohmann::ordered_json;

std::string Inline(const ordered_json& v) {
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string out = "{";
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it != v.begin()) out += ", ";
      // Dumping the key as a JSON string gives it its quotes and escapes.
      out += ordered_json(it.key()).dump() + ": " + Inline(*it);
    }
    return out + "}";
  }
  if (v.is_array()) {
    if (v.empty()) return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
    return out + "]";
  }
  return v.dump();
}

// How a list opens: one entry a line, each laid out in turn, or (components) each kept on its line.
enum class Open { IfLong, Always, ComponentsPerLine };

Open OpenFor(const std::string& key) {
  if (key == "objects" || key == "children") return Open::Always;
  if (key == "components") return Open::ComponentsPerLine;
  return Open::IfLong;
}

// `lead` is how many columns stand before the value on its line (indent and key).
std::string Format(const ordered_json& v, int indent, std::size_t lead, Open open) {
  const std::string one = Inline(v);
  const bool container = (v.is_object() || v.is_array()) && !v.empty();
  // An empty list is no container here, so "children": [] stays on its line while the object
  // holding it still opens.
  const bool always = open == Open::Always || (v.is_object() && v.contains("children"));
  // The extra 1 leaves room for a comma: after 4 columns, 105 characters still fit in 110, 106 do
  // not.
  if (!container || (!always && lead + one.size() + 1 <= static_cast<std::size_t>(kSceneWidth))) return one;
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  std::string out = v.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (v.is_object()) {
      const std::string key = ordered_json(it.key()).dump() + ": ";
      out += key + Format(*it, indent + 2, pad.size() + key.size(), OpenFor(it.key()));
    } else {
      // A component stays whole even past the width. Entries of other lists start again as IfLong,
      // so a small object in "objects" keeps to one line.
      out +=
          open == Open::ComponentsPerLine ? Inline(*it) : Format(*it, indent + 2, pad.size(), Open::IfLong);
    }
  }
  return out + "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (v.is_object() ? "}" : "]");
}
}  // namespace

std::string FormatScene(const ordered_json& scene) {
  return Format(scene, 0, 0, scene.is_object() ? Open::Always : Open::IfLong) + "\n";
}

std::string FormatSceneText(const std::string& text) {
  return FormatScene(ordered_json::parse(text));
}

}  // namespace zamborra::tools
