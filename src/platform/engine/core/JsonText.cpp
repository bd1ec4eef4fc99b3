/*
 * Bounds the nesting of a JSON text with one flat scan, without recursion, before the library
 * builds any value from it. Parse then turns the library's exceptions into Error, so both kinds of
 * refusal reach the caller as one type.
 */
#include <fmt/format.h>

#include <engine/core/JsonText.h>

namespace engine {

int JsonText::Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape skips the character after it, so in "a\"[" the inner quote does not end the
      // string and the bracket is not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // For [[1],{"a":[2]}] the depth goes 1, 2, 1, 2, 3, so the answer is 3.
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

nlohmann::json JsonText::Parse(std::string_view text, int maxDepth) {
  if (const int depth = Depth(text); depth > maxDepth)
    throw Error(fmt::format("nests {} levels deep, more than the {} allowed", depth, maxDepth));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // syntax, or a number beyond a double (1e400)
    throw Error(e.what());
  }
}

}  // namespace engine
