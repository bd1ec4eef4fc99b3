#include "game/StringUtils.h"

#include <fmt/format.h>

#include <clocale>
#include <cmath>
#include <string>

namespace zamborra {

namespace {
// t tenths, at most 15 significant digits so 12 x 0.1 shows as 1.2, with the locale's decimal mark.
std::string Tenths(float t, const char* suffix) {
  std::string text = fmt::format("{:.15g}", static_cast<double>(t) * 0.1);
  const std::lconv* conv = std::localeconv();
  if (conv && conv->decimal_point && conv->decimal_point[0] && conv->decimal_point[0] != '.') {
    const auto dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, conv->decimal_point);
  }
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

}  // namespace zamborra
