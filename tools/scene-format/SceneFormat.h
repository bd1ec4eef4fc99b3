#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zamborra::tools {

// The one layout of the scene files, close to how source reads: two-space indents; a value on one line
// where it fits in kSceneWidth columns (a small object with its components reads as one line); an
// object with children, and the lists of objects and children, one entry a line; a list of
// components that does not fit on its line, one component a line, each whole. Keys keep their order.
constexpr int kSceneWidth = 110;

std::string FormatScene(const nlohmann::ordered_json& scene);
// Parses `text` (throws nlohmann::json::parse_error) and formats it.
std::string FormatSceneText(const std::string& text);

}  // namespace zamborra::tools
