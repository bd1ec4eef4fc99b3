// The synthesiser and the clips it renders for the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/audio/WavFile.h>

#include "Recipe.h"
#include "Synth.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

engine::PcmSamples Render(const char* text) {
  return synth::Synth::Render(synth::Recipe::Parse(json::parse(text), "test"));
}

int Peak(const engine::PcmSamples& pcm) {
  int peak = 0;
  for (auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

double RmsDb(const engine::PcmSamples& pcm) {
  double sum = 0;
  for (auto v : pcm.samples) sum += static_cast<double>(v) * v;
  return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32767.0);
}

// The largest step between neighbouring samples, and the step from the last sample back to the first.
int LargestStep(const engine::PcmSamples& pcm) {
  int step = 0;
  for (std::size_t i = 1; i < pcm.samples.size(); ++i)
    step = std::max(step, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
  return step;
}
int SeamStep(const engine::PcmSamples& pcm) {
  return std::abs(pcm.samples.front() - pcm.samples.back());
}

// The longest run of samples below about -50 dB before the sound dies away, in seconds.
double LongestSilence(const engine::PcmSamples& pcm) {
  std::size_t end = pcm.samples.size();
  while (end > 0 && std::abs(pcm.samples[end - 1]) < 100) --end;
  std::size_t run = 0;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < end; ++i) {
    run = std::abs(pcm.samples[i]) < 100 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return static_cast<double>(longest) / pcm.sampleRate;
}

TEST(Synth, EffectLastsItsNotesAndIsNormalisedBelowFullScale) {
  const auto pcm = Render(R"({"peak": 0.5, "voices": [
      {"wave": "square", "note": "A4", "duration": 0.1, "release": 0.05},
      {"wave": "noise", "start": 0.1, "duration": 0.1, "release": 0.0, "highpass": 2000}]})");
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.sampleRate, 44100);
  EXPECT_EQ(pcm.Frames(), 8820u);  // the second voice ends last, at 0.2 s
  EXPECT_NEAR(Peak(pcm), 0.5 * 32767, 2);
  EXPECT_LT(LongestSilence(pcm), 0.005);

  // An RMS level sets the loudness, unless reaching it would push the peak past its limit.
  const auto levelled =
      Render(R"({"rms": -24, "voices": [{"wave": "square", "freq": 220, "duration": 0.2}]})");
  EXPECT_NEAR(RmsDb(levelled), -24.0, 0.1);
  const auto capped = Render(R"({"rms": -3, "voices": [{"wave": "saw", "freq": 220, "duration": 0.2},
      {"wave": "noise", "duration": 0.002, "release": 0.0, "gain": 4}]})");
  EXPECT_NEAR(Peak(capped), 0.8 * 32767, 2);
  EXPECT_LT(RmsDb(capped), -6.0);

  // An asked length cuts the tail with a short fade to zero.
  const auto cut = Render(R"({"length": 0.05, "voices": [{"wave": "saw", "freq": 220, "duration": 1}]})");
  EXPECT_EQ(cut.Frames(), 2205u);
  EXPECT_EQ(cut.samples.back(), 0);
}

TEST(Synth, LoopIsSampleExactAndItsTailsComeInAtTheStart) {
  // 120 beats a minute, four steps a beat: 16 steps are 2 s. The held chord on the last step sounds
  // past the end, so it must come in again at the start for the seam to be smooth.
  const auto pcm = Render(R"({"loop": true, "tempo": 120, "tracks": [
      {"instrument": {"wave": "triangle", "release": 0.3, "attack": 0.01},
       "pattern": ". . . . . . . . . . . . . . . C4+E4"}]})");
  EXPECT_EQ(pcm.Frames(), 88200u);
  int early = 0;
  for (std::size_t i = 0; i < 441; ++i) early = std::max(early, std::abs(static_cast<int>(pcm.samples[i])));
  EXPECT_GT(early, 1000);
  EXPECT_LE(SeamStep(pcm), LargestStep(pcm));

  // A loop whose length is not a whole number of samples per step still lands on exact step starts.
  const auto odd =
      Render(R"({"loop": true, "tempo": 97, "tracks": [{"drums": true, "pattern": "k . h . s . h ."}]})");
  EXPECT_EQ(odd.Frames(), static_cast<std::size_t>(std::llround(8 * 60.0 / 97 / 4 * 44100)));
}

TEST(Synth, NotesAndRecipeErrors) {
  EXPECT_DOUBLE_EQ(synth::NoteFrequency("A4"), 440.0);
  EXPECT_NEAR(synth::NoteFrequency("C4"), 261.63, 0.01);
  EXPECT_DOUBLE_EQ(synth::NoteFrequency("A#4"), synth::NoteFrequency("Bb4"));
  EXPECT_DOUBLE_EQ(synth::NoteFrequency("A5"), 880.0);
  for (const char* bad : {"H4", "A", "", "C4x", "#4"}) EXPECT_EQ(synth::NoteFrequency(bad), 0.0) << bad;

  struct Case {
    const char* recipe;
    const char* fault;
  };
  const Case cases[] = {
      {R"({})", "no voices"},
      {R"({"voices": [{"wave": "organ"}]})", "voice 0: unknown wave \"organ\""},
      {R"({"voices": [{"note": "H2"}]})", "not a note"},
      {R"({"voices": [{"gain": "loud"}]})", "\"gain\" must be a number"},
      {R"({"voices": [{"duty": 1.5}]})", "\"duty\" is 1.5"},
      {R"({"voices": [{"drum": "cowbell"}]})", "unknown drum \"cowbell\""},
      {R"({"loop": true, "voices": [{}]})", "a loop needs"},
      {R"({"tracks": [{"drums": true, "pattern": "k z"}]})", "track 0: step 1: unknown drum"},
      {R"({"tracks": [{"pattern": "C4"}]})", "needs an \"instrument\""},
      {R"({"voices": [{"gain": 0}]})", "renders silence"},
      {R"({"peak": 0.95, "voices": [{}]})", "\"peak\" is 0.95"},
  };
  for (const Case& c : cases) {
    try {
      Render(c.recipe);
      ADD_FAILURE() << c.recipe << " was rendered";
    } catch (const synth::RecipeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.recipe << " → " << e.what();
    }
  }
}

// The clips the build renders from assets/audio, as the game loads them.
struct Clip {
  std::string name;
  engine::PcmSamples pcm;
};

std::vector<Clip> BuiltClips() {
  std::vector<Clip> clips;
  for (const auto& entry : fs::directory_iterator(fs::path(ZAMBORRA_ASSETS) / "audio")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    clips.push_back({name, engine::WavFile::Read(fs::path(ZAMBORRA_AUDIO_CLIPS) / (name + ".wav"))});
  }
  std::sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });
  return clips;
}

bool IsMusic(const std::string& name) {
  return name.size() > 4 && name.substr(name.size() - 4) == "Song";
}

TEST(GameClips, EffectsStartAtOnceNeverClipAndHaveNoGaps) {
  const auto clips = BuiltClips();
  ASSERT_GE(clips.size(), 19u);
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(Peak(c.pcm), 29205);  // headroom: at most -1 dBFS
    EXPECT_GT(Peak(c.pcm), 8000);   // and never a whisper
    if (IsMusic(c.name)) continue;
    // Effects are levelled to one RMS, so the sound table's volumes alone set the mix.
    EXPECT_NEAR(RmsDb(c.pcm), -18.0, 0.5);
    EXPECT_LE(c.pcm.Seconds(), 2.0);
    // Effects answer a tap or a hit: sound within 5 ms, no dead air inside.
    EXPECT_LT(std::find_if(c.pcm.samples.begin(), c.pcm.samples.end(),
                           [](std::int16_t s) { return std::abs(s) > 300; }) -
                  c.pcm.samples.begin(),
              c.pcm.sampleRate / 200);
    EXPECT_LT(LongestSilence(c.pcm), 0.03);
    EXPECT_LT(std::abs(c.pcm.samples.back()), 200);  // ends faded out, no click
  }
}

TEST(GameClips, MusicLoopsAreEightToSixteenSecondsAndSeamless) {
  int songs = 0;
  for (const Clip& c : BuiltClips()) {
    if (!IsMusic(c.name)) continue;
    SCOPED_TRACE(c.name);
    ++songs;
    EXPECT_GE(c.pcm.Seconds(), 8.0);
    EXPECT_LE(c.pcm.Seconds(), 16.0);
    EXPECT_LE(SeamStep(c.pcm), LargestStep(c.pcm) / 2);
    EXPECT_LT(LongestSilence(c.pcm), 0.05);
  }
  EXPECT_EQ(songs, 2);
}

TEST(GameClips, CoinsRiseInPitchWithTheirValue) {
  // The pitch of the last note: count upward zero crossings over its loudest 40 ms.
  auto pitch = [](const engine::PcmSamples& pcm) {
    const std::size_t window = pcm.sampleRate / 25;
    const std::size_t start = pcm.samples.size() / 2 - window / 2;
    int crossings = 0;
    for (std::size_t i = start + 1; i < start + window; ++i)
      if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++crossings;
    return crossings;
  };
  double previous = 0;
  for (const char* coin : {"CollectCoin", "CollectCoin2", "CollectCoin5", "CollectCoin10", "CollectCoin50"}) {
    const auto pcm = engine::WavFile::Read(fs::path(ZAMBORRA_AUDIO_CLIPS) / (std::string(coin) + ".wav"));
    const double p = pitch(pcm);
    EXPECT_GT(p, previous) << coin;
    previous = p;
  }
}

}  // namespace
