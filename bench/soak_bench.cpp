// The long-session soak: the game plays by itself in a window for ten minutes (--autoplay) while its
// resident memory and open descriptors are sampled. Both should stay flat after the first minute
// (within 2 MB and 2 descriptors). Not part of CI: it takes the whole ten minutes.
//
//   xvfb-run -a build/bench/bench_soak_bench                  ten minutes
//   ZAMBORRA_SOAK_MINUTES=3 xvfb-run -a build/bench/bench_soak_bench   a shorter run
//
// Reports memory (MB) and descriptors at 1 and 5 minutes and at the end, and the growth after minute 1.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

double Descriptors(pid_t pid) {
  std::error_code ec;
  const std::filesystem::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", ec);
  return ec ? 0.0 : static_cast<double>(std::distance(fds, std::filesystem::directory_iterator{}));
}

void Soak(benchmark::State& state) {
  const char* minutesText = std::getenv("ZAMBORRA_SOAK_MINUTES");
  const int minutes = minutesText ? std::max(1, std::atoi(minutesText)) : 10;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run it under xvfb-run -a");
    return;
  }
  const auto data = std::filesystem::temp_directory_path() / ("zamborra-soak-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string dir = data.string();
      ::execl(ZAMBORRA_BINARY, ZAMBORRA_BINARY, "--autoplay", "--mute", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::vector<int> marks = {1, std::min(5, minutes), minutes};
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < marks.size(); ++i) {
      std::this_thread::sleep_until(start + std::chrono::minutes(marks[i]));
      const std::string at = std::to_string(marks[i]) + "min";
      state.counters["MB@" + at] = ResidentMb(pid);
      state.counters["fds@" + at] = Descriptors(pid);
    }
    const std::string end = std::to_string(minutes) + "min";
    state.counters["MB growth after 1min"] = state.counters["MB@" + end] - state.counters["MB@1min"];
    state.counters["fd growth after 1min"] = state.counters["fds@" + end] - state.counters["fds@1min"];
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
