#include "dvn/gui/desktop_open.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dvn/base/process.hpp"

namespace dvn::gui {

bool desktop_open(std::string_view target) noexcept {
  try {
    if (target.empty()) return false;
    const char* path_env = std::getenv("PATH");
    const auto opener = base::find_program("xdg-open", path_env != nullptr ? path_env : "");
    if (!opener) return false;
    // Everything the children need is made before the fork: between fork
    // and exec a child of a threaded process may only make plain system
    // calls.
    const std::string program = opener->string();
    const std::string argument(target);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                          nullptr};
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
      close(ready[0]);
      close(ready[1]);
      return false;
    }
    if (child == 0) {
      // The middle child starts the opener in a new session and leaves at
      // once, so that the opener is nobody's child here and is never left
      // as a zombie.
      setsid();
      const pid_t opener_pid = fork();
      if (opener_pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
          dup2(null, 0);
          dup2(null, 1);
          dup2(null, 2);
        }
        execv(argv[0], argv);  // the pipe closes on exec: the opener started
        const char failed = 1;
        (void)!write(ready[1], &failed, 1);
        _exit(127);
      }
      _exit(opener_pid < 0 ? 1 : 0);
    }
    close(ready[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    char failed = 0;
    ssize_t n = 0;
    while ((n = read(ready[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    if (n > 0) started = false;
    return started;
  } catch (...) {
    return false;
  }
}

bool open_folder_of(std::string_view path) noexcept {
  try {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec || !std::filesystem::is_directory(folder, ec)) return false;
    return desktop_open(folder.string());
  } catch (...) {
    return false;
  }
}

}  // namespace dvn::gui
