#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zamborra::tools {

// The one layout of the scene files, close to how source reads: a value on one line where it fits in
// kSceneWidth columns; one that does not opens, packing its members after the bracket and on lines
// indented two past the line it opened on, and closes on its last line. An object with children and
// the entries of the lists of objects and children start lines of their own, so the tree reads down the
// left edge. Keys keep their order.
constexpr int kSceneWidth = 120;

std::string FormatScene(const nlohmann::ordered_json& scene);
// Parses `text` (throws nlohmann::json::parse_error) and formats it.
std::string FormatSceneText(const std::string& text);

}  // namespace zamborra::tools
