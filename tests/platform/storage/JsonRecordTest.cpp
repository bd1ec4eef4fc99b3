/*
 * Checks how plain structs are turned into JSON text and back. A struct takes part through a Visit
 * template that hands each member's key and a reference to it to a visitor; the two small records
 * below and the game's statistics record are used this way. The tests first pin the exact text,
 * then round trips, then what reading forgives. A missing or ill-typed member keeps its default,
 * while text that is not one JSON object gives no record at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <engine/storage/JsonRecord.h>

#include "LogCapture.h"
#include "progression/GameData.h"

namespace engine {
namespace {

// The game's largest record: the play statistics stored under "gamedata".
using zamborra::GameData;

// Stored as its number, so the order is part of the saved format: Percentage is written as 3, and
// a value inserted before it would change the meaning of existing records.
enum class Progress { Single, Timed, Count, Percentage };

// A record with texts, an enum and a float, shaped like a challenge slot.
struct Slot {
  std::string name;
  int reward = 0;
  Progress progressType = Progress::Single;
  float progress = 0.0f;
  bool completed = false;

  // The order of these calls is the order of the members in the text, and the strings are the
  // stored keys. Renaming one makes the old value an unknown member, and the field falls back to
  // its default.
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("reward", reward);
    v("progressType", progressType);
    v("progress", progress);
    v("completed", completed);
  }
  // Lets a test compare a whole record at once, which also shows that no other member was touched.
  bool operator==(const Slot&) const = default;
};

// The defaults are neither zero nor false nor blank, so a default that was kept can be told from a
// member that was merely cleared.
struct WithDefaults {
  int lives = 3;
  bool sound = true;
  std::string name = "player";
  template <class V>
  void Visit(V& v) {
    v("lives", lives);
    v("sound", sound);
    v("name", name);
  }
};

TEST(JsonRecordTest, WritesMembersInFieldOrderWithTheirJsonKinds) {
  GameData d;
  d.playCount = 7;
  d.trackPlayCount = true;
  d.totalBulletsFired = -3;
  d.boughtOfflineCoinUpgrade = true;
  // Members left alone are written too, with their defaults, so the text has the full set of keys.
  EXPECT_EQ(
      JsonRecord::Write(d),
      R"({"playCount":7,"deathCount":0,"trackPlayCount":true,"trackDeathCount":false,"startedLevel":0,)"
      R"("lastLevel":0,"lastLevelCompleted":0,"trackNumberOfLevelsCompleted":false,)"
      R"("numberOfLevelsCompleted":0,"totalDestroyedBalls":0,"destroyedBalls":0,"trackBallsDestroyed":false,)"
      R"("collectedCoins":0,"trackCollectedCoins":false,"totalCollectedCoins":0,"bulletsFired":0,)"
      R"("trackBulletsFired":false,"totalBulletsFired":-3,"trackBulletHitCeiling":false,)"
      R"("bulletHitCeilingCount":0,"boughtUpgrade":false,"boughtBPSUpgrade":false,)"
      R"("boughtFirePowerUpgrade":false,"boughtCoinUpgrade":false,"boughtOfflineCoinUpgrade":true})");

  const Slot slot{"challenge_1", 250, Progress::Percentage, 0.1f, true};
  EXPECT_EQ(JsonRecord::Write(slot),
            R"({"name":"challenge_1","reward":250,"progressType":3,"progress":0.1,"completed":true})");
}

// Reals are written as the JSON library writes a double holding the float's shortest digits, and read
// back to the same float.
TEST(JsonRecordTest, RealsTakeTheirShortestTextInTheLibrarysLayout) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.1f, "0.1"},
      {105.3f, "105.3"},
      {100.0f, "100.0"},
      {-2.5f, "-2.5"},
      {33.333332f, "33.333332"},
      {1e15f, "1e+15"},
      {123456789.0f, "123456790.0"},
      {1e16f, "1e+16"},
      {3.4028235e38f, "3.4028235e+38"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {1.5e-7f, "1.5e-07"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) {
    const Slot slot{"s", 0, Progress::Count, c.value, false};
    const std::string text = JsonRecord::Write(slot);
    // The comma after the number closes the match. Without it a longer text such as 0.10000000149
    // would pass for 0.1.
    EXPECT_NE(text.find(std::string("\"progress\":") + c.text + ","), std::string::npos) << text;
    // Infinity and NaN are written as null, and null does not read back into a float, so there is
    // no round trip to check.
    if (!std::isfinite(c.value)) continue;
    const auto back = JsonRecord::Read<Slot>(text);
    ASSERT_TRUE(back.has_value());
    // An exact comparison, but -0.0 equals 0.0, so the sign of zero is covered by the text check
    // alone.
    EXPECT_EQ(back->progress, c.value) << c.text;
  }
}

TEST(JsonRecordTest, RoundTripsEveryKind) {
  GameData d;
  d.playCount = 2147483647;
  // The lowest int has to be built by subtraction, because 2147483648 without its sign does not
  // fit an int.
  d.deathCount = -2147483647 - 1;
  d.trackBulletHitCeiling = true;
  d.bulletHitCeilingCount = 12;
  d.boughtBPSUpgrade = true;
  // Read returns an optional, which compares unequal to the record when it is empty, so a failed
  // read fails here too.
  EXPECT_EQ(JsonRecord::Read<GameData>(JsonRecord::Write(d)), d);

  const Slot slot{"quote \" backslash \\ tab \t ünïcode", 5, Progress::Count, 33.333332f, false};
  EXPECT_EQ(JsonRecord::Read<Slot>(JsonRecord::Write(slot)), slot);

  // Broken UTF-8 in a text is saved, not thrown on, and the rest of the record survives.
  const auto broken = JsonRecord::Read<Slot>(JsonRecord::Write(Slot{"bad \xff\xfe byte", 9}));
  ASSERT_TRUE(broken.has_value());
  // Each of the two bad bytes becomes one replacement character, and the text around them is kept.
  EXPECT_EQ(broken->name, "bad \uFFFD\uFFFD byte");
  EXPECT_EQ(broken->reward, 9);
}

TEST(JsonRecordTest, MissingMembersKeepTheDefaultsAndUnknownOnesAreIgnored) {
  // The value of "sound" is the opposite of its default, which proves that it was read and not
  // just left alone.
  const auto r = JsonRecord::Read<WithDefaults>(R"({"sound":false,"addedLater":1})");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->lives, 3);
  EXPECT_FALSE(r->sound);
  EXPECT_EQ(r->name, "player");

  const auto empty = JsonRecord::Read<GameData>("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, GameData{});
}

TEST(JsonRecordTest, MembersOfTheWrongKindKeepTheirDefaultsAndAreLogged) {
  testing::LogCapture log;
  struct Case {
    const char* text;
    const char* member;
  };
  // Each text sets a single member wrongly, so the result must equal an untouched Slot. The log
  // check is needed as well: 4294967296 cut down to 32 bits would be 0, the same as the default
  // reward.
  for (const Case& c : {
           Case{R"({"reward":"250"})", "reward"},       // a number as text
           Case{R"({"reward":2.5})", "reward"},         // a fraction into an int
           Case{R"({"reward":4294967296})", "reward"},  // beyond an int
           Case{R"({"completed":1})", "completed"},     // flags are true/false
           Case{R"({"name":7})", "name"},
           Case{R"({"progress":"0.5"})", "progress"},
           Case{R"({"progress":null})", "progress"},
           Case{R"({"progress":1e300})", "progress"},  // beyond a float
           Case{R"({"progressType":[3]})", "progressType"},
       }) {
    SCOPED_TRACE(c.text);
    // Emptied for each row, so that a warning from an earlier row cannot satisfy this one.
    log.lines.clear();
    const auto r = JsonRecord::Read<Slot>(c.text, "slot 0");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, Slot{});
    EXPECT_NE(log.Find(Log::Level::Warning, "slot 0", c.member), nullptr);
  }
}

TEST(JsonRecordTest, TextThatIsNotAJsonObjectReadsAsAbsent) {
  testing::LogCapture log;
  // Besides plain garbage the list has near misses: a comma after the last member, a number with a
  // leading zero, valid JSON that is not an object, and two objects in a row.
  for (const char* text : {"{", "not json", R"({"playCount":1,})", R"({"playCount":01})", "[1,2]", "17",
                           "\"text\"", "null", "{} {}"}) {
    SCOPED_TRACE(text);
    log.lines.clear();
    EXPECT_FALSE(JsonRecord::Read<GameData>(text, "gamedata").has_value());
    EXPECT_NE(log.Find(Log::Level::Error, "gamedata"), nullptr);
  }
  // An empty text is how the game says "no record yet": absent, and nothing to report.
  log.lines.clear();
  EXPECT_FALSE(JsonRecord::Read<GameData>("", "gamedata").has_value());
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace engine
