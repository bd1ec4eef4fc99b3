#include "base/StringUtils.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include <engine/core/ProgramLocale.h>

namespace zamborra {

namespace {
// t tenths, at most 15 significant digits so 12 x 0.1 shows as 1.2, with the player's decimal mark.
std::string Tenths(float t, const char* suffix) {
  std::string text = fmt::format("{:.15g}", static_cast<double>(t) * 0.1);
  if (const auto dot = text.find('.'); dot != std::string::npos)
    text[dot] = engine::ProgramLocale::DecimalPoint();
  return text + suffix;
}
}  // namespace

std::string StringUtils::GetFormattedIntToString(std::int32_t value) {
  if (value < 1000) return std::to_string(value);
  // The value goes through single precision first: 999,999,999 shows as 1000M.
  float asFloat = static_cast<float>(value);
  if (value < 1'000'000) {
    float scaled = asFloat * 0.01f;
    return Tenths(std::floor(scaled), "K");
  }
  if (value < 1'000'000'000) {
    float scaled = asFloat * 0.00001f;
    return Tenths(std::floor(scaled), "M");
  }
  return "999M";
}

std::string StringUtils::ToUpper(std::string text) {
  // The game's texts are ASCII; other bytes (UTF-8 sequences) pass as they are.
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

}  // namespace zamborra
