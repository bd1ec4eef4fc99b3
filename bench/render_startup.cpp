// Start-up to the first presented frame and resident memory of the game in a window, against a bare
// SDL program that opens a window and presents one frame (bench_render_bare_window), both timed in
// the same run and the same X server. Each run is a fresh process: `zamborra --frames 1` (start-up,
// scene load, one frame drawn and presented, exit) and the bare program. Start-up is timed from before
// the fork to the return of each program's first SDL_RenderPresent, marked the same way in both by a
// preloaded library (support/PresentMark.cpp); the time to exit and the peak resident set (wait4) are
// printed beside it. Both programs run under the same locale (the bench's own LC_ALL or LANG, else
// C.UTF-8). Run under `xvfb-run -s "-screen 0 1280x1024x24"`.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Run {
  double ms = 0;
  double rssMb = 0;     // the peak, from wait4
  double endRssMb = 0;  // resident in the last seconds before the exit (watched runs only)
  bool ok = false;
  std::chrono::steady_clock::time_point start;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// The resident set of a running process from /proc, MB; 0 once it has exited.
double ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Watched: the resident set is sampled every 100 ms while the program runs; the peak of the samples
// of its last two seconds is what it held at the end (its teardown only lowers it).
Run Spawn(const std::vector<std::string>& argv, const Environment& env = {}, bool watch = false) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  std::deque<double> recent;
  if (!watch) wait4(pid, &status, 0, &usage);
  while (watch && wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (const double mb = ResidentMb(pid); mb > 0) recent.push_back(mb);
    if (recent.size() > 20) recent.pop_front();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Run r;
  r.endRssMb = recent.empty() ? 0 : *std::max_element(recent.begin(), recent.end());
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.start = t0;
  return r;
}

// A run timed to its first presented frame: ms from before the fork to the first present's return
// (negative when the program presented nothing), beside the run to its exit.
struct MarkedRun {
  Run run;
  double firstMs = -1;
};

MarkedRun SpawnToFirstFrame(const std::vector<std::string>& argv, const std::filesystem::path& mark,
                            Environment env) {
  std::filesystem::remove(mark);
  MarkedRun m;
  env.emplace_back("LD_PRELOAD", PRESENT_MARK_LIBRARY);
  env.emplace_back("PRESENT_MARK_FILE", mark.string());
  m.run = Spawn(argv, env);
  std::ifstream in(mark);
  long long ns = 0;
  if (in >> ns)
    m.firstMs = std::chrono::duration<double, std::milli>(std::chrono::nanoseconds(ns) -
                                                          m.run.start.time_since_epoch())
                    .count();
  return m;
}

// The one locale both programs of a start-up row run under.
std::string SharedLocale() {
  for (const char* name : {"LC_ALL", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C.UTF-8";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Cold (warm = 0): every game run starts on a fresh data folder, so nothing from an earlier run (saved
// data, the art cache) helps it; warm (1): every run finds the folder an earlier run left. The files
// themselves are in the page cache either way, and so is the driver's shader cache, unless
// empty_shader_cache = 1: then each run of either program starts on an empty one and compiles every
// shader it uses.
void BM_StartupAgainstBareWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return;
  }
  const bool warm = state.range(0) != 0;
  const bool emptyShaderCache = state.range(1) != 0;
  const auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  const std::string bare = (self / "bench_render_bare_window").string();
  const std::string game = (self.parent_path() / "zamborra").string();
  const auto data = std::filesystem::temp_directory_path() / ("zamborra_startup_" + std::to_string(getpid()));
  const auto mark = data.string() + ".mark";
  const auto shaders = data.string() + ".shaders";
  Environment env = {{"LC_ALL", SharedLocale()}};
  if (emptyShaderCache) env.emplace_back("MESA_SHADER_CACHE_DIR", shaders);
  // Before each run: an empty shader cache when the row asks for one.
  auto fresh = [&] {
    if (emptyShaderCache) std::filesystem::remove_all(shaders);
  };
  const std::vector<std::string> gameArgs = {game, "--frames", "1", "--data-dir", data.string()};
  std::filesystem::remove_all(data);
  if (warm) Spawn(gameArgs, env);
  std::vector<double> bareMs, gameMs, bareExitMs, gameExitMs, bareRss, gameRss;
  for (auto _ : state) {
    if (!warm) std::filesystem::remove_all(data);
    // Interleaved, so both see the same machine load.
    fresh();
    const MarkedRun b = SpawnToFirstFrame({bare}, mark, env);
    fresh();
    const MarkedRun g = SpawnToFirstFrame(gameArgs, mark, env);
    if (!b.run.ok || !g.run.ok || b.firstMs < 0 || g.firstMs < 0) {
      state.SkipWithError(!b.run.ok   ? "the bare window program failed"
                          : !g.run.ok ? "zamborra --frames 1 failed"
                                      : "a program presented no frame");
      break;
    }
    bareMs.push_back(b.firstMs);
    gameMs.push_back(g.firstMs);
    bareExitMs.push_back(b.run.ms);
    gameExitMs.push_back(g.run.ms);
    bareRss.push_back(b.run.rssMb);
    gameRss.push_back(g.run.rssMb);
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove(mark);
  std::filesystem::remove_all(shaders);
  state.SetLabel("LC_ALL=" + SharedLocale());
  state.counters["bare_ms"] = Median(bareMs);
  state.counters["game_ms"] = Median(gameMs);
  state.counters["ratio"] = Median(bareMs) > 0 ? Median(gameMs) / Median(bareMs) : 0;
  state.counters["bare_exit_ms"] = Median(bareExitMs);
  state.counters["game_exit_ms"] = Median(gameExitMs);
  state.counters["exit_ratio"] = Median(bareExitMs) > 0 ? Median(gameExitMs) / Median(bareExitMs) : 0;
  state.counters["bare_rss_mb"] = Median(bareRss);
  state.counters["game_rss_mb"] = Median(gameRss);
  state.counters["extra_rss_mb"] = Median(gameRss) - Median(bareRss);
}

// Resident memory once the window has rasterised all of its art in the spare time after its first
// frames (4 s of play), against the bare window.
void BM_ResidentWithAllArt(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return;
  }
  const auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  const auto data =
      std::filesystem::temp_directory_path() / ("zamborra_resident_" + std::to_string(getpid()));
  std::vector<double> bareRss, gameRss;
  for (auto _ : state) {
    const Run b = Spawn({(self / "bench_render_bare_window").string()});
    const Run g =
        Spawn({(self.parent_path() / "zamborra").string(), "--frames", "240", "--data-dir", data.string()});
    if (!b.ok || !g.ok) {
      state.SkipWithError("a program failed");
      break;
    }
    bareRss.push_back(b.rssMb);
    gameRss.push_back(g.rssMb);
  }
  std::filesystem::remove_all(data);
  state.counters["bare_rss_mb"] = Median(bareRss);
  state.counters["game_rss_mb"] = Median(gameRss);
  state.counters["extra_rss_mb"] = Median(gameRss) - Median(bareRss);
}

// Resident memory of a 1080 x 1920 window after one and after two minutes of the built-in player's
// play, against the bare program's window of that size: what the game holds on top of SDL and the
// driver, and whether it keeps growing after the first minute. Both the peak of the whole run and
// the resident set at its end are given.
void BM_ResidentAfterMinuteOfPlay(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x2048x24\"");
    return;
  }
  const auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  const auto data = std::filesystem::temp_directory_path() / ("zamborra_minute_" + std::to_string(getpid()));
  // A replay answers the first start's privacy questions, so the minute is play, not the dialog.
  const auto replay = data.string() + ".jsonl";
  {
    std::ofstream out(replay);
    out << R"({"t": 0, "do": "autoplay", "on": true})" << '\n';
  }
  auto play = [&](int frames) {
    std::filesystem::remove_all(data);
    return Spawn({(self.parent_path() / "zamborra").string(), "--width", "1080", "--height", "1920",
                  "--replay", replay, "--frames", std::to_string(frames), "--data-dir", data.string()},
                 {}, true);
  };
  std::vector<double> bareRss, oneRss, twoRss, oneEnd, twoEnd;
  for (auto _ : state) {
    const Run b = Spawn({(self / "bench_render_bare_window").string(), "1080", "1920"});
    const Run one = play(3600);
    const Run two = play(7200);
    if (!b.ok || !one.ok || !two.ok) {
      state.SkipWithError("a program failed");
      break;
    }
    bareRss.push_back(b.rssMb);
    oneRss.push_back(one.rssMb);
    twoRss.push_back(two.rssMb);
    oneEnd.push_back(one.endRssMb);
    twoEnd.push_back(two.endRssMb);
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove(replay);
  state.counters["bare_rss_mb"] = Median(bareRss);
  state.counters["game_1min_rss_mb"] = Median(oneRss);
  state.counters["extra_1min_mb"] = Median(oneRss) - Median(bareRss);
  state.counters["growth_2nd_min_mb"] = Median(twoRss) - Median(oneRss);
  // The peak above may come from the start-up (the splash rasterising the skyline); this is what the
  // game holds once it has played a minute, against the bare program's peak (all it ever holds).
  state.counters["resident_1min_mb"] = Median(oneEnd);
  state.counters["resident_extra_1min_mb"] = Median(oneEnd) - Median(bareRss);
  state.counters["resident_growth_2nd_min_mb"] = Median(twoEnd) - Median(oneEnd);
}

BENCHMARK(BM_ResidentWithAllArt)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupAgainstBareWindow)
    ->ArgNames({"warm", "empty_shader_cache"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResidentAfterMinuteOfPlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
