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

// How a value opens: only when it does not fit on its line, or always (the lists of objects).
enum class Open { IfLong, Always };

Open OpenFor(const std::string& key) {
  return key == "objects" || key == "children" ? Open::Always : Open::IfLong;
}

// Lays `v` out from column `column` of a line indented by `indent`. A value that fits stays on the line;
// one that opens packs its members after the bracket and on lines two deeper than the line it opened
// on, as source wraps arguments, and closes on its last line. A member that opens itself starts a line
// of its own unless it is the first; each entry of a list of objects takes lines of its own.
std::string Format(const ordered_json& v, std::size_t indent, std::size_t column, Open open) {
  const std::string one = Inline(v);
  const bool container = (v.is_object() || v.is_array()) && !v.empty();
  const bool always = open == Open::Always || (v.is_object() && v.contains("children"));
  const auto width = static_cast<std::size_t>(kSceneWidth);
  if (!container || (!always && column + one.size() + 2 <= width)) return one;
  const std::string pad(indent + 2, ' ');
  std::string out = v.is_object() ? "{" : "[";
  std::size_t col = column + 1;
  std::size_t lineIndent = indent;
  bool first = true;
  auto newLine = [&] {
    out += "\n" + pad;
    col = pad.size();
    lineIndent = pad.size();
  };
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string key = v.is_object() ? ordered_json(it.key()).dump() + ": " : "";
    const Open inner = v.is_object() ? OpenFor(it.key()) : Open::IfLong;
    const bool entryPerLine = open == Open::Always && v.is_array();
    const bool opens = inner == Open::Always || (it->is_object() && it->contains("children"));
    const std::string piece = key + Inline(*it);
    const std::string sep = first ? "" : ", ";
    if (!first) out += ",";
    if (!entryPerLine && !opens && col + sep.size() + piece.size() + 2 <= width) {
      if (!first) out += " ";
      out += piece;
      col += sep.size() + piece.size();
    } else if (!entryPerLine && !opens && pad.size() + piece.size() + 2 <= width) {
      newLine();
      out += piece;
      col += piece.size();
    } else {
      if (entryPerLine || !first) newLine();
      const std::string made = key + Format(*it, lineIndent, col + key.size(), inner);
      out += made;
      const std::size_t nl = made.rfind('\n');
      if (nl == std::string::npos) {
        col += made.size();
      } else {
        col = made.size() - nl - 1;
        lineIndent = made.find_first_not_of(' ', nl + 1) - nl - 1;
      }
    }
    first = false;
  }
  return out + (v.is_object() ? "}" : "]");
}
}  // namespace

std::string FormatScene(const ordered_json& scene) {
  return Format(scene, 0, 0, scene.is_object() ? Open::Always : Open::IfLong) + "\n";
}

std::string FormatSceneText(const std::string& text) {
  return FormatScene(ordered_json::parse(text));
}

}  // namespace zamborra::tools
