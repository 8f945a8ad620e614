#include "gui/support/display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace dvn::testing {
namespace {

class Xvfb {
 public:
  explicit Xvfb(std::string screen) : screen_(std::move(screen)) { error_ = start(); }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }

 private:
  std::string start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "cannot make a pipe for Xvfb";
    // Made before the fork: the child only calls what is safe there. A
    // screen "WxH@D" is drawn at D dots per inch.
    const std::size_t at = screen_.find('@');
    const std::string depth = screen_.substr(0, at) + "x24";
    const std::string dpi = at == std::string::npos ? "96" : screen_.substr(at + 1);
    pid_ = fork();
    if (pid_ < 0) return "cannot fork for Xvfb";
    if (pid_ == 0) {
      // The server goes with the test process, even when that one crashes.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      dup2(fds[1], 3);  // without O_CLOEXEC: the one descriptor Xvfb keeps
      const char* argv[] = {"Xvfb", "-displayfd", "3",         "-screen", "0",        depth.c_str(),
                            "-dpi", dpi.c_str(),  "-nolisten", "tcp",     "-noreset", nullptr};
      execvp(argv[0], const_cast<char**>(argv));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd wait_for{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
      if (poll(&wait_for, 1, 20000) <= 0) break;
      char buf[32];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (const auto nl = number.find('\n'); nl != std::string::npos && nl > 0) {
      name_ = ":" + number.substr(0, nl);
      return {};
    }
    int status = 0;
    kill(pid_, SIGTERM);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      return "Xvfb is not installed (scripts/install-deps installs the package xvfb)";
    }
    return "Xvfb did not start";
  }

  std::string screen_;
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};

}  // namespace

std::string start_test_display(std::string_view screen) {
  // The servers stay until the process ends.
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<Xvfb>, std::less<>> servers;
  const std::lock_guard<std::mutex> hold(lock);
  auto at = servers.find(screen);
  if (at == servers.end()) {
    at = servers.emplace(std::string(screen), std::make_unique<Xvfb>(std::string(screen))).first;
  }
  const Xvfb& server = *at->second;
  if (server.error().empty()) setenv("DISPLAY", server.name().c_str(), 1);
  return server.error();
}

}  // namespace dvn::testing
