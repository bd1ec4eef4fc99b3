#include <gtest/gtest.h>

#include "base/PrefKeys.h"

namespace zamborra::testing {
namespace {

// Stored data lives under these exact texts: a changed spelling would relock what a player bought.
TEST(PrefKeysTest, FamiliesJoinPrefixAndNameWithoutSeparator) {
  EXPECT_EQ(PrefKeys::TankBodyKey(2), "tank_body_2");
  EXPECT_EQ(PrefKeys::TankWheelsKey(12), "tank_wheels_12");
  EXPECT_EQ(PrefKeys::SkylineKey("Night City"), "skyline_Night City");
  EXPECT_EQ(PrefKeys::ThemeKey("Dunes"), "theme_Dunes");
  EXPECT_EQ(PrefKeys::ChallengeSlotKey("", 1), "1") << "the challenge slots are the bare slot numbers";
  EXPECT_EQ(PrefKeys::ChallengeSlotKey("daily", 0), "daily0");
}

}  // namespace
}  // namespace zamborra::testing
