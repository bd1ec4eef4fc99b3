#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/RenderFixture.h"
#include "support/VirtualScreen.h"
#include "support/ZamborraBinary.h"

// The game in a real window (an X server of its own, the OpenGL renderer) draws what the headless
// picture of the same state shows.
namespace zamborra::testing {
namespace {

using render_test::Picture;

// One X server on a virtual screen large enough for every size, for as long as the test program runs.
const VirtualScreen& Screen() {
  static VirtualScreen screen(1280, 2600);
  return screen;
}

struct Shape {
  const char* name;
  int width, height;
};

// A moment of the game: the control tapped at kTapAt (none: the main menu as it opens), when the
// picture is taken, and the share of a band's cells that may differ there.
struct State {
  const char* name;
  const char* tap;
  double pictureAt;
  const char* shown;  // the snapshot's member that says the state was reached (it is true or names it)
  const char* value;
  double allowed = 0.08;  // what animates leaves a few per cent; a missing control, a band of its own
};

constexpr Shape kShapes[] = {
    {"Default", 540, 960}, {"Full", 1080, 1920}, {"Tall", 720, 1600}, {"Tablet", 1200, 1600}};

constexpr double kTapAt = 3.5;  // the main menu shows (and takes taps) at about 2.3 s
// Seed 3: a level left alone is lost about 3.3 s after it starts, and its end shows 1.3 s later.
constexpr State kStates[] = {
    {"MainMenu", nullptr, 4.0, "/ui/showingMainMenu", "true"},
    {"Drawer", "Canvas/Drawer/TabBar/Tab0", 5.0, "/ui/drawerMenu", R"("upgrades")"},
    {"Play", "Canvas/PlayField", 5.5, "/game/currentState", R"("Playing")"},
    // The balls bounce on behind the level's end, in the window on its own clock, and part from the
    // headless run's.
    {"LevelEnd", "Canvas/PlayField", 9.0, "/ui/gameOver", "true", 0.2},
};

// Dumps this often from kProbeFrom until the picture tell when the main menu first showed.
constexpr double kProbeStep = 1.0 / 30.0, kProbeFrom = 0.5;

// The state's replay with every time `later` seconds later; with `probe`, a dump every step before
// the picture.
std::string ReplayOf(const State& state, double later, bool probe) {
  const double end = state.pictureAt + later;
  std::vector<nlohmann::json> actions{{{"t", 0}, {"do", "ads"}, {"fill", false}}};
  if (probe)
    for (int i = 0; kProbeFrom + i * kProbeStep < end - 1e-6; ++i)
      actions.push_back({{"t", kProbeFrom + i * kProbeStep}, {"do", "dump"}});
  if (state.tap) actions.push_back({{"t", kTapAt + later}, {"do", "tap"}, {"path", state.tap}});
  actions.push_back({{"t", end}, {"do", "dump"}});
  std::stable_sort(actions.begin(), actions.end(), [](const auto& x, const auto& y) {
    return x["t"].template get<double>() < y["t"].template get<double>();
  });
  std::string text;
  for (const auto& a : actions) text += a.dump() + "\n";
  return text;
}

// When the probe's dumps (the run's snapshots before the last, one a step) first saw the main menu.
std::optional<double> MenuShownAt(const BinaryRun& run) {
  for (std::size_t i = 0; i + 1 < run.snapshots.size(); ++i)
    if (run.snapshots[i].value("/ui/showingMainMenu"_json_pointer, false))
      return kProbeFrom + static_cast<double>(i) * kProbeStep;
  return std::nullopt;
}

// The mean colour of each square cell of about a 27th of the picture's width, row by row.
struct Cells {
  int across = 0, down = 0, size = 0;
  std::vector<std::array<int, 3>> mean;
  const std::array<int, 3>& At(int x, int y) const { return mean[static_cast<std::size_t>(y * across + x)]; }
};

Cells CellsOf(const Picture& p) {
  Cells c;
  c.size = std::max(4, p.width() / 27);
  c.across = p.width() / c.size;
  c.down = p.height() / c.size;
  const long n = static_cast<long>(c.size) * c.size;
  for (int cy = 0; cy < c.down; ++cy)
    for (int cx = 0; cx < c.across; ++cx) {
      long sum[3] = {0, 0, 0};
      for (int y = cy * c.size; y < (cy + 1) * c.size; ++y)
        for (int x = cx * c.size; x < (cx + 1) * c.size; ++x) {
          const auto px = p.At(x, y);
          sum[0] += px.r, sum[1] += px.g, sum[2] += px.b;
        }
      c.mean.push_back(
          {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)});
    }
  return c;
}

// Whether the cell of `a` finds its colour in `b` at most two cells across or one up or down from it:
// what animates (the tank following the finger, the balls) is pictured at slightly different times
// in the two runs and moves that little, while a control missing from one picture has nothing near.
bool FoundNear(const Cells& a, const Cells& b, int x, int y) {
  constexpr int kColour = 40;  // of 255, in every channel
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int bx = x + dx, by = y + dy;
      if (bx < 0 || by < 0 || bx >= b.across || by >= b.down) continue;
      const auto &p = a.At(x, y), &q = b.At(bx, by);
      if (std::abs(p[0] - q[0]) <= kColour && std::abs(p[1] - q[1]) <= kColour &&
          std::abs(p[2] - q[2]) <= kColour)
        return true;
    }
  return false;
}

// The share of each band's cells that one of the pictures shows and the other has nowhere near.
std::vector<double> BandDifferences(const Picture& a, const Picture& b, int bands) {
  const Cells ca = CellsOf(a), cb = CellsOf(b);
  std::vector<int> differing(bands, 0), cells(bands, 0);
  for (int y = 0; y < ca.down; ++y)
    for (int x = 0; x < ca.across; ++x) {
      const int band = std::min(bands - 1, (y * ca.size + ca.size / 2) * bands / a.height());
      ++cells[band];
      differing[band] += !FoundNear(ca, cb, x, y) || !FoundNear(cb, ca, x, y);
    }
  std::vector<double> share(bands);
  for (int i = 0; i < bands; ++i) share[i] = cells[i] ? static_cast<double>(differing[i]) / cells[i] : 0.0;
  return share;
}

class WindowParityTest : public ::testing::TestWithParam<std::tuple<Shape, State>> {};

TEST_P(WindowParityTest, TheWindowDrawsWhatTheHeadlessPictureShows) {
  const Shape& shape = std::get<0>(GetParam());
  const State& state = std::get<1>(GetParam());
  const VirtualScreen& screen = Screen();
  if (!screen.Available()) GTEST_SKIP() << "no Xvfb here";
  TempDir dir;
  auto args = [&](const std::string& name, const std::string& replay) {
    return std::vector<std::string>{"--seed",
                                    "3",
                                    "--width",
                                    std::to_string(shape.width),
                                    "--height",
                                    std::to_string(shape.height),
                                    "--mute",
                                    "--data-dir",
                                    (dir / name).string(),
                                    "--replay",
                                    dir.Write(name + ".jsonl", replay).string(),
                                    "--screenshot",
                                    (dir / (name + ".png")).string()};
  };
  // How long the splash and the menu's opening take in a window follows its art, and so how busy the
  // machine is: the headless run is shifted by how much later the window showed the main menu, and a
  // window that showed it too late for the tap runs again with everything that much later.
  auto probeArgs = args("probe", ReplayOf({"Probe", nullptr, 4.0, "", ""}, 0.0, true));
  probeArgs.push_back("--headless");
  auto probe = std::async(std::launch::async, [&] { return RunZamborra(probeArgs); });
  std::vector<EnvSetting> env{{"DISPLAY", screen.Name()},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"SDL_VIDEODRIVER", std::nullopt},
                              {"SDL_RENDER_DRIVER", std::nullopt}};
  for (EnvSetting& e : WindowRunSettings()) env.push_back(std::move(e));
  const double moment = state.tap ? kTapAt : state.pictureAt;
  double later = 0.0;
  BinaryRun window;
  std::optional<double> menu;
  for (int attempt = 0; attempt < 2; ++attempt) {
    window = RunZamborra(args("window", ReplayOf(state, later, true)), env);
    ASSERT_EQ(window.exitCode, 0) << window.err;
    menu = MenuShownAt(window);
    ASSERT_TRUE(menu) << "the window showed no main menu";
    if (*menu + 0.2 <= moment + later) break;
    later = *menu + 0.5 - moment;
  }
  EXPECT_EQ(window.err.find("refused"), std::string::npos) << window.err;
  const auto headlessOpening = probe.get();
  ASSERT_EQ(headlessOpening.exitCode, 0) << headlessOpening.err;
  const auto menuHeadless = MenuShownAt(headlessOpening);
  ASSERT_TRUE(menuHeadless) << headlessOpening.err;
  auto headlessArgs = args("headless", ReplayOf(state, later - (*menu - *menuHeadless), false));
  headlessArgs.push_back("--headless");
  const auto headless = RunZamborra(headlessArgs);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  // Both pictures show the state (a machine too busy to open the menu in time would leave both on
  // the splash or the menu, alike but not what is tested).
  const nlohmann::json::json_pointer shown(state.shown);
  for (const BinaryRun* run : {&std::as_const(window), &headless})
    ASSERT_EQ(run->LastSnapshot().at(shown), nlohmann::json::parse(state.value))
        << (run == &window ? "window" : "headless") << ": " << run->LastSnapshot()["ui"].dump();
  const Picture a(dir / "headless.png"), b(dir / "window.png");
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  constexpr int kBands = 16;
  const auto share = BandDifferences(a, b, kBands);
  std::string all;
  for (double s : share) all += std::to_string(static_cast<int>(s * 100)) + " ";
  for (int i = 0; i < kBands; ++i)
    EXPECT_LE(share[i], state.allowed)
        << "band " << i << " of " << kBands << " from the top differs; all bands (%): " << all;
  if (::testing::Test::HasFailure()) {
    const auto keep = std::filesystem::temp_directory_path() /
                      (std::string("window-parity-") + shape.name + "-" + state.name);
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(dir / "headless.png", keep / "headless.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(dir / "window.png", keep / "window.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::cerr << "pictures kept in " << keep.string() << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowParityTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kStates)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zamborra::testing
