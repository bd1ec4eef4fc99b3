#pragma once

#include <optional>
#include <string_view>

namespace zamborra {

// The number is also the size's weight in a level's points budget; a destroyed target of size n > 1
// splits into two of size n - 1.
enum class TargetSize { Small = 1, Medium = 2, Large = 3, ExtraLarge = 4 };

constexpr std::string_view TargetSizeName(TargetSize size) {
  switch (size) {
    case TargetSize::Small:
      return "Small";
    case TargetSize::Medium:
      return "Medium";
    case TargetSize::Large:
      return "Large";
    case TargetSize::ExtraLarge:
      return "ExtraLarge";
  }
  return "Unknown";
}

constexpr std::optional<TargetSize> TargetSizeFromName(std::string_view name) {
  for (int n = 1; n <= 4; ++n)
    if (TargetSizeName(static_cast<TargetSize>(n)) == name) return static_cast<TargetSize>(n);
  return std::nullopt;
}

}  // namespace zamborra
