/*
 * Checks the game's sound table against the real asset folder, then the table reader against small
 * files written for the purpose. The first test follows each listed name to its table entry, to
 * the recipe of each of its clips and to the clip the device loads. The second runs on the audio
 * fixture and gives the reader one good table, then a row of bad ones, each paired with words its
 * error must contain.
 */
#include <set>
#include <string>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioDataCollection.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

// Every sound the game plays by name.
const char* const kSoundNames[] = {
    "BuyUpgrade",   "HitSmall",     "HitMedium",     "HitLarge",       "HitExtraLarge",
    "Pop",          "Cannon",       "GameOver",      "LevelCompleted", "MissionCompleted",
    "Pause",        "Resume",       "IntroSong",     "GameplaySong",   "CollectCoin",
    "CollectCoin2", "CollectCoin5", "CollectCoin10", "CollectCoin50"};

// This test makes its own engine instead of using the fixture, which would point the device at an
// empty scratch folder.
TEST(SoundTable, EveryNameHasClipsTheBuildMade) {
  const auto table = AudioDataCollection::LoadResource(ZAMBORRA_ASSETS);
  // Together with the lookups below, the equal count also catches a sound that was added to the
  // table but not to the list above.
  EXPECT_EQ(table.GetCollection().size(), std::size(kSoundNames));

  Engine engine(EngineOptions{.seed = 1, .headless = true});
  AudioDevice& device = AudioDevice::Of(engine);
  for (const char* name : kSoundNames) {
    const AudioData* entry = table.Find(name);
    // These two checks end the test on failure, because the lines after them read through the
    // entry and would prove nothing on an empty clip list.
    ASSERT_NE(entry, nullptr) << name;
    ASSERT_FALSE(entry->clips.empty()) << name;
    for (const std::string& clip : entry->clips) {
      EXPECT_TRUE(
          std::filesystem::exists(std::filesystem::path(ZAMBORRA_ASSETS) / "audio" / (clip + ".json")))
          << name << ": no recipe for " << clip;
      EXPECT_NO_THROW(device.Clip(clip)) << name << ": clip " << clip << " was not built";
    }
  }
  // Pausing spares the jingle by its clip's name, and music is stopped by its one clip.
  EXPECT_EQ(table.Find("Pause")->clips, std::vector<std::string>{"Pause"});
  EXPECT_EQ(table.Find("IntroSong")->clips.size(), 1u);
  EXPECT_EQ(table.Find("GameplaySong")->clips.size(), 1u);
}

using SoundTableFile = AudioFixture;

TEST_F(SoundTableFile, ReadsDefaultsAndRejectsMalformedTablesNamingTheFile) {
  WriteBytes("ok.json",
             R"({"audioDatas": [{"AudioName": "Pop", "clips": ["Pop", "Pop_2"], "randomPitch": true},
                                          {"AudioName": "Cannon", "clips": ["Cannon"], "volume": 0.3, "pitch": 1.2}]})");
  const auto table = AudioDataCollection::Load(dir / "ok.json");
  ASSERT_EQ(table.GetCollection().size(), 2u);
  const AudioData& pop = table.GetCollection()[0];
  EXPECT_EQ(pop.clips.size(), 2u);
  // The Pop entry gives neither volume nor pitch, so both values here are the reader's defaults.
  EXPECT_EQ(pop.volume, 1.0f);
  EXPECT_EQ(pop.pitch, 1.0f);
  EXPECT_TRUE(pop.randomPitch);
  EXPECT_FLOAT_EQ(table.Find("Cannon")->volume, 0.3f);
  EXPECT_EQ(table.Find("Nothing"), nullptr);

  struct Case {
    // The text is a whole table file; the fault is a part of the message, so the rest of the
    // wording may change freely.
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "\"audioDatas\" list"},
      {R"({"audioDatas": {}})", "\"audioDatas\" list"},
      {R"({"audioDatas": [7]})", "entry 0: expected an object"},
      {R"({"audioDatas": [{"clips": ["Pop"]}]})", "needs an \"AudioName\""},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": []}]})", "at least one clip"},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": [3]}]})", "must hold clip names"},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": ["Pop"], "volume": 2}]})", "\"volume\" is 2"},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": ["Pop"], "pitch": "high"}]})",
       "\"pitch\" must be a number"},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": ["Pop"], "randomPitch": 1}]})", "true or false"},
      {R"({"audioDatas": [{"AudioName": "Pop", "clips": ["Pop"]}, {"AudioName": "Pop", "clips": ["Pop"]}]})",
       "entry 1 (\"Pop\"): the name is given twice"},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for each case, so the path expected in the message stays the
    // same while the content changes.
    const auto file = WriteBytes("bad.json", c.text);
    try {
      AudioDataCollection::Load(file);
      // Reached when the load did not throw; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << c.text << " → " << what;
    }
  }
  // A file that cannot be found must give the same error type as a malformed one, so callers need
  // a single handler.
  EXPECT_THROW(AudioDataCollection::Load(dir / "missing.json"), SceneError);
}

}  // namespace
}  // namespace engine::testing
