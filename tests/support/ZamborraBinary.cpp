/*
 * Runs the real program in a child process and turns the outcome into values a test can check.
 * Start() sends the output to files, Wait() reaps the child and Collect() reads the files after
 * that, so the output is complete and there is no pipe to fill up. The files lie in a temporary
 * folder that goes when the run function returns; by then their text is in the BinaryRun.
 */
#include "support/ZamborraBinary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace zamborra::testing {

namespace {
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TempDir::TempDir() {
  // The process id keeps test programs that run at once apart, and the counter keeps folders
  // within one program apart.
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("zamborra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(rd() % 100000));
    // False means that the name is taken, so another one is tried; a folder that already exists is
    // not adopted, as the destructor would delete it.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // With an error code the removal does not throw, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& text) const {
  auto file = path_ / name;
  // The stream closes at the end of the statement, so the file is complete when its path is
  // returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

const nlohmann::json& BinaryRun::LastSnapshot() const {
  if (snapshots.empty()) throw std::runtime_error("the run printed no snapshot; stderr:\n" + err);
  return snapshots.back();
}

namespace {
// Starts the program with `args`, its output going to the files `out` and `err`, nothing on its input.
pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& out,
            const std::filesystem::path& err, const std::vector<EnvSetting>& env = {}) {
  std::vector<std::string> argvStore;
  argvStore.push_back(ZAMBORRA_BINARY);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once the list is full: adding to it later could move the strings. The
  // same holds for the environment below.
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is made before the fork: the child only calls what is safe after one.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    // A variable named in `env` is left out here and added below if it has a value, so it appears
    // once, or not at all when it is to be removed.
    if (std::none_of(env.begin(), env.end(), [&](const EnvSetting& s) { return s.name == name; }))
      envStore.emplace_back(entry);
  }
  for (const EnvSetting& s : env)
    if (s.value) envStore.push_back(s.name + "=" + *s.value);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    // Ends the child with 126 when a file cannot be opened, and with 127 below when the program
    // cannot be started; both arrive as the exit code.
    if (outFd < 0 || errFd < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}
}  // namespace

namespace {
BinaryRun Collect(int status, const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  BinaryRun run;
  // A death by signal is given as shells do: SIGKILL, number 9, becomes 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // The false makes a line that is not JSON come back as a discarded value and not as an
    // exception, so ordinary output is passed over.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("frame")) run.snapshots.push_back(std::move(j));
  }
  return run;
}
}  // namespace

std::vector<EnvSetting> WindowRunSettings() {
  // May be null when unset. Options already set are kept, and the added one comes last so that it
  // wins.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  return {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zamborra-test-bus"},
          {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"}};
}

BinaryRun RunZamborra(const std::vector<std::string>& args, const std::vector<EnvSetting>& env) {
  TempDir io;
  const auto outFile = io / "stdout";
  const auto errFile = io / "stderr";
  return Collect(Wait(Start(args, outFile, errFile, env)), outFile, errFile);
}

BinaryRun RunZamborraSignalledAfter(const std::vector<std::string>& args, int milliseconds, int signal) {
  TempDir io;
  const auto outFile = io / "stdout";
  const auto errFile = io / "stderr";
  // If the program ends before the signal, it stays a zombie until Wait(), so its process id
  // cannot have gone to another process.
  const pid_t pid = Start(args, outFile, errFile);
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  ::kill(pid, signal);
  return Collect(Wait(pid), outFile, errFile);
}

void RunZamborraKilledAfter(const std::vector<std::string>& args, int milliseconds) {
  // The output is thrown away, as a killed run returns nothing to check; Wait() still reaps it, so
  // the program is gone on return.
  const pid_t pid = Start(args, "/dev/null", "/dev/null");
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  ::kill(pid, SIGKILL);
  Wait(pid);
}

}  // namespace zamborra::testing
