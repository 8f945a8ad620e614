// process.hpp on POSIX systems.
#ifndef _WIN32

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "dvn/base/process.hpp"
#include "dvn/base/process_detail.hpp"

extern char** environ;

namespace dvn::base {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

using detail::FINAL_DRAIN;
using detail::POLL_STEP;
using detail::program_name;

// Closes a file descriptor when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const noexcept { return fd_; }
  bool is_open() const noexcept { return fd_ >= 0; }
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// A pipe whose ends are both closed at exec; its read end non-blocking.
bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end.reset(fds[0]);
  write_end.reset(fds[1]);
  return ::fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0;
}

// The read end of a pipe and what has been kept of what came through it.
struct Stream {
  Fd fd;
  std::string text;
};

// Reads what is available; closes the stream at its end or on an error.
void read_some(Stream& s) {
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(s.fd.get(), buf, sizeof buf);
    if (n > 0) {
      detail::keep_output(s.text, buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    s.fd.reset();
    return;
  }
}

// Waits at most `wait` for output on the open streams and reads it.
void pump(Stream (&streams)[2], milliseconds wait) {
  pollfd fds[2];
  Stream* owner[2];
  nfds_t count = 0;
  for (Stream& s : streams) {
    if (!s.fd.is_open()) continue;
    fds[count] = {s.fd.get(), POLLIN, 0};
    owner[count++] = &s;
  }
  if (::poll(count > 0 ? fds : nullptr, count, static_cast<int>(wait.count())) <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents != 0) read_some(*owner[i]);
  }
}

// Whether the child has ended, without reaping it: while it is not reaped
// its pid, which is also its group's id, cannot be given to another
// process, so the group can still be killed safely.
bool has_ended(pid_t pid) {
  siginfo_t info{};
  for (;;) {
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      return info.si_pid == pid;
    }
    if (errno != EINTR) return true;  // no such child: nothing to wait for
  }
}

// The groups of the children that run_process calls wait for: each is
// registered from its start until it is reaped, so that its id cannot be
// another process's while it is listed.
std::mutex& running_mutex() {
  static std::mutex m;
  return m;
}
std::set<pid_t>& running_groups() {
  static std::set<pid_t> groups;
  return groups;
}

// Kills the child's group and reaps the child; returns its status.
int end_group(pid_t pid) {
  {
    const std::lock_guard<std::mutex> lock(running_mutex());
    running_groups().erase(pid);
  }
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Starts the child in a group of its own; returns its pid or throws.
pid_t spawn(const std::vector<std::string>& args, const Fd& out, const Fd& err) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, err.get(), 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Nothing of ours but the three streams reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  // Signal dispositions and mask as a new program expects them, whatever
  // this process ignores or blocks.
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    throw ProcessError("cannot start " + program_name(args) + ": " + std::strerror(rc));
  }
  return pid;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& args, milliseconds timeout) {
  if (args.empty()) throw std::invalid_argument("run_process: no program given");
  Stream streams[2];
  Fd out_write;
  Fd err_write;
  if (!make_pipe(streams[0].fd, out_write) || !make_pipe(streams[1].fd, err_write)) {
    throw ProcessError("cannot start " + program_name(args) + ": " + std::strerror(errno));
  }
  const pid_t pid = spawn(args, out_write, err_write);
  {
    const std::lock_guard<std::mutex> lock(running_mutex());
    running_groups().insert(pid);
  }
  out_write.reset();
  err_write.reset();

  ProcessResult result;
  try {
    const auto deadline = Clock::now() + timeout;
    while (!has_ended(pid)) {
      const auto now = Clock::now();
      if (now >= deadline) {
        end_group(pid);
        throw ProcessTimeout(detail::timeout_message(args, timeout));
      }
      const auto left = std::chrono::ceil<milliseconds>(deadline - now);
      pump(streams, std::min(left, POLL_STEP));
    }
  } catch (const ProcessTimeout&) {
    throw;
  } catch (...) {
    end_group(pid);
    throw;
  }
  // Helpers that the child left running in its group would hold the pipes
  // open and outlive the call.
  result.status = end_group(pid);
  const auto drain_until = Clock::now() + FINAL_DRAIN;
  while ((streams[0].fd.is_open() || streams[1].fd.is_open()) && Clock::now() < drain_until) {
    pump(streams, milliseconds(20));
  }
  result.out = std::move(streams[0].text);
  result.err = std::move(streams[1].text);
  return result;
}

void end_running_processes() noexcept {
  const std::lock_guard<std::mutex> lock(running_mutex());
  for (const pid_t pid : running_groups()) ::kill(-pid, SIGKILL);
}

void spawn_detached(const std::vector<std::string>& args) {
  if (args.empty()) throw std::invalid_argument("spawn_detached: no program given");
  fs::path program = args[0];
  if (args[0].find('/') == std::string::npos) {
    const auto found = find_program(args[0], search_path());
    if (!found) throw ProcessError("cannot start '" + args[0] + "': not found on PATH");
    program = *found;
  } else if (args[0].front() != '/') {
    throw std::invalid_argument("spawn_detached: '" + args[0] + "' is neither absolute nor a name");
  }
  // Everything the children need is made before the fork: between fork and
  // exec a child of a threaded process may only make plain system calls.
  const std::string program_text = program.string();
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  argv.push_back(const_cast<char*>(program_text.c_str()));
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  sigset_t none;
  sigemptyset(&none);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;

  // The children report a failure to start as an errno value through this
  // pipe; a successful exec closes it without a word.
  Fd report_read;
  Fd report_write;
  if (!make_pipe(report_read, report_write)) {
    throw ProcessError("cannot start " + program_name(args) + ": " + std::strerror(errno));
  }
  const auto report = [&report_write](int error) {
    (void)!::write(report_write.get(), &error, sizeof error);
  };
  const pid_t middle = ::fork();
  if (middle < 0) {
    throw ProcessError("cannot start " + program_name(args) + ": " + std::strerror(errno));
  }
  if (middle == 0) {
    ::setsid();
    const pid_t child = ::fork();
    if (child == 0) {
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &default_action, nullptr);
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      // Every other file closes at exec, the report pipe with them.
      ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      ::execv(argv[0], argv.data());
      report(errno);
      ::_exit(127);
    }
    if (child < 0) report(errno);
    ::_exit(0);
  }
  report_write.reset();
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n = 0;
  while ((n = ::read(report_read.get(), &error, sizeof error)) < 0 &&
         (errno == EINTR || errno == EAGAIN)) {
    if (errno == EAGAIN) {
      pollfd fd{report_read.get(), POLLIN, 0};
      ::poll(&fd, 1, -1);
    }
  }
  if (n == static_cast<ssize_t>(sizeof error)) {
    throw ProcessError("cannot start " + program_name(args) + ": " + std::strerror(error));
  }
}

std::string search_path() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

std::optional<fs::path> find_program(std::string_view name, std::string_view search_path) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::size_t start = 0;
  while (start <= search_path.size()) {
    std::size_t end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    const std::string_view dir = search_path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir.front() != '/') continue;
    const fs::path candidate = (fs::path(dir) / fs::path(name)).lexically_normal();
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace dvn::base

#endif  // _WIN32
