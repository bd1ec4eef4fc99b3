#pragma once

namespace zamborra {

// The identifiers Google Play Games issued for the game.
struct GPGSIds {
  static constexpr const char* leaderboard_high_score = "CgkIzam8rra3EAIQAQ";
};

}  // namespace zamborra
