#pragma once

#include <string_view>

namespace zamborra {

// Stored as an integer; the numbers are part of saved and reported state.
enum class GameState { Menu = 0, Playing = 1, Animating = 2, Paused = 3 };

constexpr std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::Menu:
      return "Menu";
    case GameState::Playing:
      return "Playing";
    case GameState::Animating:
      return "Animating";
    case GameState::Paused:
      return "Paused";
  }
  return "Unknown";
}

}  // namespace zamborra
