#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The enumerator whose name `name` is, from a table in the enumeration's order.
template <typename Enum, std::size_t N>
std::optional<Enum> FromInputName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

// "a, b, c": the names of a table, for messages.
template <std::size_t N>
std::string InputNameList(const std::array<std::string_view, N>& names) {
  std::string list;
  for (std::string_view n : names) list.append(list.empty() ? "" : ", ").append(n);
  return list;
}

}  // namespace engine
