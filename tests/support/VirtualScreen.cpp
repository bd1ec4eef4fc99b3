/*
 * Starts Xvfb as a child process and learns its display number from a pipe, then stops and reaps
 * it in the destructor. If a step fails the name stays empty, which is what callers test for.
 */
#include "support/VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace zamborra::testing {

VirtualScreen::VirtualScreen(int width, int height) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // The server picks a free display number and writes it to the pipe once it takes connections.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end stays open across exec, so the server can use it by its number.
  const std::string fd = std::to_string(fds[1]);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the tests, however they end
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    return;
  }
  std::string number;
  // Waits up to ten seconds for each byte: "12" and a line end give ":12". If the server cannot
  // start, the pipe closes and the number stays empty.
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  // Without a child pid_ is -1, and kill would then signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace zamborra::testing
