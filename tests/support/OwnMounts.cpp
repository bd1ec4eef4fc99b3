/*
 * Runs a mount and a test body in a forked child and brings the outcome back through a pipe. The
 * child sends S when it could not mount, or R followed by the body's text. The parent reads to the
 * end of the pipe before it waits, since a long text would fill the pipe and leave both waiting.
 * The mounts end with the child's namespace, so nothing is unmounted.
 */
#include "support/OwnMounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace zamborra::testing {

namespace {

// The kernel judges the text when it is written, so the flush must come before the stream's state
// is read.
bool WriteProc(const char* file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

// A mount namespace for this process: as root directly, otherwise inside a user namespace of its own.
bool Unshare() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  // Read before the next call: in a new user namespace without a mapping, these ids no longer show
  // the real ones.
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Without privileges, gid_map can be written only after setgroups is denied. A map of "0 1000 1"
  // makes user 1000 outside root inside, for one id.
  return WriteProc("/proc/self/setgroups", "deny") &&
         WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

std::optional<std::string> InChild(const std::function<bool()>& mount, const OwnMounts::Body& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(pipe[0]);
    // Stays S if any step below fails.
    std::string said = "S";
    // Private: nothing mounted here propagates back to the machine's own mounts.
    if (Unshare() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mount())
      said = "R" + body();
    // A write may take only part of the text, so the next one goes on from there.
    for (std::size_t at = 0; at < said.size();) {
      const ssize_t n = ::write(pipe[1], said.data() + at, said.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string said;
  char chunk[4096];
  for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Even a body with nothing to report sends R, so no text at all means that the child ended
  // early.
  if (said.empty()) return "the child process died (status " + std::to_string(status) + ")";
  if (said[0] == 'S') return std::nullopt;
  return said.substr(1);
}

}  // namespace

std::optional<std::string> OwnMounts::OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes,
                                                  const Body& body) {
  const std::string options = "size=" + std::to_string(bytes);
  return InChild([&] { return ::mount("zamborra-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0; },
                 body);
}

std::optional<std::string> OwnMounts::OnReadOnly(const std::filesystem::path& path, const Body& body) {
  return InChild(
      [&] {
        // Only a mount point can be remounted, so the path is first bound onto itself; the bind
        // call alone would ignore the read-only flag.
        return ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
      },
      body);
}

}  // namespace zamborra::testing
