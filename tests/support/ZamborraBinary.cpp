#include "support/ZamborraBinary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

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
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("zamborra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(rd() % 100000));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& text) const {
  auto file = path_ / name;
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
            const std::filesystem::path& err) {
  std::vector<std::string> argvStore;
  argvStore.push_back(ZAMBORRA_BINARY);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (outFd < 0 || errFd < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execv(argv[0], argv.data());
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
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("frame")) run.snapshots.push_back(std::move(j));
  }
  return run;
}
}  // namespace

BinaryRun RunZamborra(const std::vector<std::string>& args) {
  TempDir io;
  const auto outFile = io / "stdout";
  const auto errFile = io / "stderr";
  return Collect(Wait(Start(args, outFile, errFile)), outFile, errFile);
}

BinaryRun RunZamborraSignalledAfter(const std::vector<std::string>& args, int milliseconds, int signal) {
  TempDir io;
  const auto outFile = io / "stdout";
  const auto errFile = io / "stderr";
  const pid_t pid = Start(args, outFile, errFile);
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  ::kill(pid, signal);
  return Collect(Wait(pid), outFile, errFile);
}

void RunZamborraKilledAfter(const std::vector<std::string>& args, int milliseconds) {
  const pid_t pid = Start(args, "/dev/null", "/dev/null");
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  ::kill(pid, SIGKILL);
  Wait(pid);
}

}  // namespace zamborra::testing
