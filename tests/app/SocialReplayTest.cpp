#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/OwnMounts.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// At this seed the built-in player loses the first level at about 21.0 s and declines the continue
// offer: the level-end screen is up from about 24.5 s, it leaves it (the score is submitted) at about
// 26.0 s and starts the next level at about 27.6 s.
constexpr const char* kFirstLevel = R"({"t": 0, "do": "services", "signin": true}
{"t": 0, "do": "autoplay", "on": true}
)";

TEST(SocialReplayTest, ASignedInScoreFromTheLevelEndShowsOnTheLeaderboard) {
  TempDir dir;
  const std::string replay =
      dir.Write("board.jsonl", std::string(kFirstLevel) + R"({"t": 26.6, "do": "autoplay", "on": false}
{"t": 28.8, "do": "tap", "path": "Canvas/MainMenu/Social/Left/Leaderboard"}
{"t": 29.3, "do": "dump"}
{"t": 29.8, "do": "tap", "path": "GamesLeaderboard/Panel/Today"}
{"t": 30.3, "do": "tap", "path": "GamesLeaderboard/Panel/Close"}
{"t": 31.8, "do": "dump"}
)")
          .string();
  const auto run = RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--replay", replay, "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 3u);
  const json& open = run.snapshots[0]["services"];
  EXPECT_EQ(open["signedIn"], true);
  EXPECT_EQ(open["signInButtonActive"], false);
  EXPECT_EQ(open["leaderBoardButtonAlpha"], 1.0);
  ASSERT_EQ(open["submitted"].size(), 1u);
  EXPECT_EQ(open["submitted"][0]["accepted"], true);
  const int score = open["submitted"][0]["score"];
  EXPECT_GT(score, 0);
  EXPECT_EQ(open["leaderboard"], "allTime");
  EXPECT_EQ(open["leaderboardScores"], json::array({score}));
  EXPECT_EQ(run.LastSnapshot()["services"]["leaderboard"], nullptr) << "closed";

  // The next start signs in without asking and the board still holds the score.
  const std::string again =
      dir.Write("again.jsonl", R"({"t": 3, "do": "tap", "path": "Canvas/MainMenu/Social/Left/Leaderboard"}
{"t": 3.5, "do": "dump"}
)")
          .string();
  const auto second = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay", again});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  ASSERT_FALSE(second.snapshots.empty());
  EXPECT_EQ(second.snapshots[0]["services"]["signedIn"], true);
  EXPECT_EQ(second.snapshots[0]["services"]["leaderboardScores"], json::array({score}));
}

// The cache folder on a disk with no room for the picture: the share keeps the earlier picture whole,
// and opens with the score's text but without a picture (the panel says it could not be saved).
TEST(SocialReplayTest, AShareOnAFullCacheDiskKeepsTheOldPictureAndSharesTheTextWithoutIt) {
  TempDir dir;
  const fs::path cache = dir / "cache";
  fs::create_directories(cache);
  const std::string replay = dir.Write("share.jsonl", std::string(kFirstLevel) +
                                                          R"({"t": 25.5, "do": "autoplay", "on": false}
{"t": 26.3, "do": "tap", "path": "Canvas/HUD/GameOver/ContinuePanel/Share"}
{"t": 26.5, "do": "dump"}
)")
                                 .string();
  const auto failed = OwnMounts::OnSmallDisk(cache, 48 * 1024, [&]() -> std::string {
    std::ofstream(cache / "shared img.png") << "earlier picture";
    const auto run = RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(),
                                  "--cache-dir", cache.string(), "--replay", replay});
    if (run.exitCode != 0 || run.snapshots.size() != 1) return "the run failed: " + run.err;
    const json& share = run.snapshots[0]["share"];
    if (!share.is_object() || share["panelOpen"] != true) return "no share sheet: " + share.dump();
    if (!share["file"].is_null()) return "a picture that could not be written was shared";
    if (share["text"].get<std::string>().find(" points! ") == std::string::npos) return "no text";
    std::ifstream in(cache / "shared img.png");
    if (std::string(std::istreambuf_iterator<char>(in), {}) != "earlier picture")
      return "the old one was lost";
    for (const auto& e : fs::directory_iterator(cache))
      if (e.path().filename().string().starts_with(".shared img.png")) return "a temporary file was left";
    return "";
  });
  if (!failed) GTEST_SKIP() << "this machine lets no test mount a small disk";
  EXPECT_EQ(*failed, "");
}

// Pixels of a PNG as ARGB, with its size.
struct Picture {
  // Both stay 0 when the file cannot be loaded. The size checks then end the test before At()
  // reads through an empty surface.
  int width = 0, height = 0;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
  explicit Picture(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return;
    // The conversion makes a new surface with four bytes per pixel, which At() relies on, so the
    // loaded one can be freed right after.
    surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    width = surface->w;
    height = surface->h;
  }
  std::uint32_t At(int x, int y) const {
    // The pitch is the length of a row in bytes and may include padding, so rows are stepped by
    // pitch / 4 and not by width. With a pitch of 1080, pixel (3, 2) is at 2 * 270 + 3 = 543.
    // Nothing checks the range.
    return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
  }
};

TEST(SocialReplayTest, TheLevelEndShareIsAPictureOfThatScreenWithTheScore) {
  TempDir dir;
  const std::string levelEnd = std::string(kFirstLevel) + R"({"t": 25.5, "do": "autoplay", "on": false}
)";
  const std::string replay =
      dir.Write("share.jsonl",
                levelEnd + R"({"t": 26.3, "do": "tap", "path": "Canvas/HUD/GameOver/ContinuePanel/Share"}
{"t": 26.5, "do": "dump"}
{"t": 26.8, "do": "tap", "path": "ShareSheet/Panel/Close"}
{"t": 27.3, "do": "tap", "path": "Canvas/HUD/GameOver/ContinuePanel/Share"}
{"t": 27.5, "do": "dump"}
)")
          .string();
  const fs::path cache = dir / "cache";
  const auto run =
      RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(), "--cache-dir",
                   cache.string(), "--width", "270", "--height", "480", "--replay", replay});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 2u);
  const json& share = run.snapshots[0]["share"];
  const int score = run.snapshots[0]["game"]["score"];
  EXPECT_EQ(share["subject"], "Zamborra!");
  EXPECT_EQ(share["title"], "Zamborra!");
  EXPECT_EQ(
      share["text"].get<std::string>().rfind(
          "I played Zamborra! and got " + std::to_string(score) + " points! Can you beat me? https://", 0),
      0u)
      << share["text"];
  EXPECT_EQ(share["file"], (cache / "shared img.png").string());
  EXPECT_EQ(share["width"], 270);
  EXPECT_EQ(share["height"], 480);
  EXPECT_EQ(share["panelOpen"], true);
  EXPECT_EQ(run.snapshots[1]["share"]["file"], share["file"]);
  int files = 0;
  for (const auto& e : fs::directory_iterator(cache)) files += e.path().extension() == ".png" ? 1 : 0;
  EXPECT_EQ(files, 1) << "the second share replaced the first picture";

  // The picture is the level-end screen as the player saw it: the same run stopped in the frame of the
  // tap, without the tap, draws the same picture (the pressed control aside).
  const std::string plain = dir.Write("plain.jsonl", levelEnd).string();
  const fs::path shot = dir / "level-end.png";
  const auto reference =
      RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data2").string(), "--width", "270",
                   "--height", "480", "--frames", "1639", "--replay", plain, "--screenshot", shot.string()});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const Picture shared(cache / "shared img.png");
  const Picture expected(shot);
  ASSERT_EQ(shared.width, 270);
  ASSERT_EQ(shared.height, 480);
  ASSERT_EQ(expected.width, 270);
  // Pulsing texts and glowing balls move between the two frames; anything else would differ widely.
  auto channelGap = [](std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16})
      gap = std::max(gap,
                     std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
  };
  int differing = 0;
  for (int y = 0; y < shared.height; ++y)
    for (int x = 0; x < shared.width; ++x)
      differing += channelGap(shared.At(x, y), expected.At(x, y)) > 48 ? 1 : 0;
  EXPECT_LT(differing, shared.width * shared.height / 20) << differing << " pixels differ";
}

}  // namespace
}  // namespace zamborra::testing
