#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/PrefKeys.h"
#include "field/Skyline.h"
#include "progression/ChallengeData.h"
#include "progression/CustomizationManager.h"
#include "progression/GameData.h"
#include "support/GameTestScene.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

// One damaged stored value, as SQL for the store and as JSON text for the records' numbers.
struct StoredValue {
  const char* name;
  const char* sql;
  const char* json;
};

const StoredValue kValues[] = {
    {"MinusOne", "-1", "-1"},
    {"Zero", "0", "0"},
    {"Billion", "1000000000", "1000000000"},
    {"BeyondInt", "9000000000000000000", "9000000000000000000"},
    {"IntMax", "2147483647", "2147483647"},
    {"IntMin", "-2147483648", "-2147483648"},
    {"NaN", "'NaN'", "\"NaN\""},
    {"Infinity", "1e999", "1e999"},
    {"Text", "'text'", "\"text\""},
};

// Buys every upgrade with coins and a diamond, claims the challenges and their bonus, steps through
// both tabs of the customization screen, then lets the built-in player play on.
constexpr const char* kReplay = R"({"t": 2.0, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab0/Open"}
{"t": 2.5, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/BPS/CoinActive"}
{"t": 2.6, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/BPS/DiamondActive"}
{"t": 2.7, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/FirePower/CoinActive"}
{"t": 2.8, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/FirePower/DiamondActive"}
{"t": 2.9, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/Coins/CoinActive"}
{"t": 3.0, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/Coins/DiamondActive"}
{"t": 3.1, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/Offline/CoinActive"}
{"t": 3.2, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/Offline/DiamondActive"}
{"t": 3.5, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab0/Close"}
{"t": 4.0, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab2/Open"}
{"t": 4.5, "do": "tap", "path": "Canvas/Drawer/Challenges/Menu/Rows/Row0/Inactive/Claim"}
{"t": 4.6, "do": "tap", "path": "Canvas/Drawer/Challenges/Menu/ClaimAll/Active"}
{"t": 5.0, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab2/Close"}
{"t": 5.5, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab1/Open"}
{"t": 6.0, "do": "tap", "path": "Canvas/Drawer/Customization/Menu/Tank/TopRow/Right"}
{"t": 6.5, "do": "tap", "path": "Canvas/Drawer/Customization/Menu/TabSwitch"}
{"t": 7.0, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab1/Close"}
{"t": 7.5, "do": "autoplay", "on": true}
)";

// The unlock flags of every tank part and skyline after the first, as the catalogue names them.
std::vector<std::string> FamilyKeys() {
  GameTestScene t;
  t.LoadGameScene();
  std::vector<std::string> keys;
  const CustomizationManager& catalogue = *CustomizationManager::Instance;
  for (int n = 2; n <= catalogue.maxTankSkins; ++n) {
    keys.push_back(PrefKeys::TankBodyKey(n));
    keys.push_back(PrefKeys::TankWheelsKey(n));
  }
  for (const auto* skyline : catalogue.skylines) {
    keys.push_back(PrefKeys::SkylineKey(skyline->displayName));
    keys.push_back(PrefKeys::ThemeKey(skyline->displayName));
  }
  return keys;
}

// Collects the names of a record's integer members, in their stored order.
struct IntMemberNames {
  std::vector<std::string> names;
  template <class T>
  void operator()(const char* name, T&) {
    if constexpr (std::is_same_v<T, int>) names.push_back(name);
  }
};

template <class Record>
std::vector<std::string> IntMembers() {
  IntMemberNames v;
  Record r;
  r.Visit(v);
  return v.names;
}

// A record of that type with every integer member holding `json`.
template <class Record>
std::string RecordText(const char* json) {
  std::string text = "{";
  for (const auto& name : IntMembers<Record>()) text += "\"" + name + "\": " + json + ",";
  if constexpr (std::is_same_v<Record, ChallengeData>) text += "\"name\": \"damaged\",";
  text.back() = '}';
  return text;
}

void WriteStore(const std::filesystem::path& file,
                const std::vector<std::pair<std::string, std::string>>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";
  for (const auto& [key, value] : rows) sql += "INSERT INTO prefs VALUES ('" + key + "', " + value + ");";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Plays the sweep's replay over a store holding `rows` and checks the game kept within bounds.
void PlayOver(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& what) {
  SCOPED_TRACE(what);
  TempDir dir;
  WriteStore(dir / "preferences.sqlite", rows);
  const auto replay = dir.Write("sweep.jsonl", kReplay);
  const auto run = RunZamborra({"--headless", "--seed", "3", "--frames", "2400", "--data-dir",
                                dir.path().string(), "--replay", replay.string(), "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
  const auto& s = run.LastSnapshot();
  EXPECT_GE(s["game"]["totalCoins"].get<int>(), 0);
  EXPECT_GE(s["game"]["totalDiamonds"].get<int>(), 0);
  // What one frame may spawn is capped, so the pools stay near what a level needs.
  EXPECT_LT(s["field"]["pools"]["bullets"]["size"].get<int>(), 3000);
  EXPECT_LT(s["field"]["pools"]["coins"]["size"].get<int>(), 3000);
}

class StoredValueSweepTest : public ::testing::TestWithParam<StoredValue> {};

// Each integer key alone holding the value, then every stored number at once: the integer keys, the
// unlock flags, the statistics record's and the challenge slots' numbers. The sanitizer build turns
// any overflow or wild conversion on the way into a failed run.
TEST_P(StoredValueSweepTest, TheGamePlaysOnWithinBounds) {
  const StoredValue& v = GetParam();
  for (const auto& pref : PrefKeys::kIntPrefs) PlayOver({{pref.key, v.sql}}, pref.key);

  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& pref : PrefKeys::kIntPrefs) all.emplace_back(pref.key, v.sql);
  for (const auto& key : FamilyKeys()) all.emplace_back(key, v.sql);
  all.emplace_back(PrefKeys::kGameData, Quoted(RecordText<GameData>(v.json)));
  for (int slot = 0; slot < 3; ++slot)
    all.emplace_back(PrefKeys::ChallengeSlotKey("", slot), Quoted(RecordText<ChallengeData>(v.json)));
  PlayOver(all, "every stored number");
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValueSweepTest, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zamborra::testing
