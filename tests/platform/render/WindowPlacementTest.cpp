/*
 * Checks which box a game window gets on the connected displays, and how that box is kept in a
 * JSON file between runs. The first test hands Place a table of displays and remembered windows
 * and compares whole boxes, so no window is opened. The second takes one path through absent,
 * written, unusable and finally occupied by a folder, in that order, inside a temporary folder
 * named after the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <engine/render/WindowPlacement.h>

namespace engine {
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace that
// holds Box; in the unnamed namespace below it would not be found.
void PrintTo(const WindowPlacement::Box& b, std::ostream* out) {
  *out << b.width << " x " << b.height << " at (" << b.x << ", " << b.y << ")";
}
}  // namespace engine

namespace {

using engine::WindowPlacement;
using Box = WindowPlacement::Box;
using Saved = WindowPlacement::Saved;

struct PlaceCase {
  const char* name;
  std::vector<WindowPlacement::Display> displays;
  std::optional<Saved> saved;
  Box want;
};

// The first box is the whole display and the second the part left for windows, both in one desktop
// coordinate space.
const WindowPlacement::Display kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 768}};
// A panel along the top takes 27 pixels.
const WindowPlacement::Display kDesktop{{0, 0, 1920, 1080}, {0, 27, 1920, 1053}};
const WindowPlacement::Display kPortraitRight{{1920, 0, 1080, 1920}, {1920, 0, 1080, 1920}};

// First case: 768 - 48 - 8 leaves 712 rows, which hold 44 whole steps of 9 x 16, hence 396 x 704;
// x is (1366 - 396) / 2 = 485 and y is 48 + (712 - 704) / 2 = 52. The 900 x 1600 window is scaled
// by 712 / 1600, and its width of 400.5 becomes 400.
TEST(WindowPlacementTest, OpensWhereItFitsAndAsItWasLeft) {
  // The room kept for the frame: 48 above, 8 on the other sides.
  const std::vector<PlaceCase> cases = {
      {"largest 9:16 on a laptop, centred below the title bar", {kLaptop}, std::nullopt, {485, 52, 396, 704}},
      {"the panel's rows are not used", {kDesktop}, std::nullopt, {681, 77, 558, 992}},
      {"a portrait screen is bounded by its width", {kPortraitRight}, std::nullopt, {1938, 52, 1044, 1856}},
      {"a remembered window that fits is kept",
       {kLaptop},
       Saved{100, 60, 360, 640, false},
       {100, 60, 360, 640}},
      {"a remembered shape is kept, even not 9:16",
       {kLaptop},
       Saved{10, 50, 600, 700, false},
       {10, 50, 600, 700}},
      {"too large: shrunk to fit, shape kept, moved onto the screen",
       {kLaptop},
       Saved{0, 0, 900, 1600, false},
       {8, 48, 400, 712}},
      {"partly off the edge: moved fully on",
       {kLaptop},
       Saved{-200, 600, 360, 640, false},
       {8, 120, 360, 640}},
      {"on the second screen: stays there",
       {kDesktop, kPortraitRight},
       Saved{2000, 300, 540, 960, false},
       {2000, 300, 540, 960}},
      {"on no screen any more: centred on the first",
       {kDesktop},
       Saved{2000, 300, 540, 960, false},
       {690, 93, 540, 960}},
      {"a sliver on a screen is not enough",
       {kLaptop},
       Saved{1340, 100, 360, 640, false},
       {503, 84, 360, 640}},
      {"no screen known: as remembered", {}, Saved{5, 6, 300, 500, true}, {5, 6, 300, 500}},
      {"no screen known, nothing remembered", {}, std::nullopt, {0, 0, 540, 960}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowPlacement::Place(c.displays, c.saved, WindowPlacement::kAssumedFrame), c.want) << c.name;
  }
}

TEST(WindowPlacementTest, KeepsTheWindowInAFileAndIgnoresAnUnusableOne) {
  const auto dir = std::filesystem::temp_directory_path() / ("zamborra_window_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "window.json";
  EXPECT_FALSE(WindowPlacement::Read(file)) << "absent";

  ASSERT_TRUE(WindowPlacement::Write(file, {-40, 30, 405, 720, true}));
  const auto back = WindowPlacement::Read(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -40);
  EXPECT_EQ(back->y, 30);
  EXPECT_EQ(back->width, 405);
  EXPECT_EQ(back->height, 720);
  EXPECT_TRUE(back->fullScreen);

  for (const char* text : {"", "{\"width\": 405, \"hei", "[405, 720]", R"({"width": "405", "height": 720})",
                           R"({"width": 100, "height": 200})", R"({"width": 405, "height": 99999})"}) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Read opens it.
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_FALSE(WindowPlacement::Read(file)) << text;
  }
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(WindowPlacement::Read(file)) << "a folder";
  EXPECT_FALSE(WindowPlacement::Write(file, {0, 0, 405, 720, false})) << "a folder";
  std::filesystem::remove_all(dir);
}

}  // namespace
