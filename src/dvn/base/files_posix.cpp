// files.hpp on POSIX systems.
#ifndef _WIN32

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "dvn/base/files.hpp"
#include "dvn/base/files_detail.hpp"
#include "dvn/base/temporaries.hpp"

namespace dvn::base {

namespace fs = std::filesystem;
using detail::fail;
using detail::folder_of;
using detail::quote_path;

namespace {

// As fail(), with the reason taken from errno before anything can change it.
[[noreturn]] void fail_errno(const char* what, const fs::path& p) {
  const int err = errno;
  fail(what, p, std::strerror(err), std::error_code(err, std::generic_category()));
}

// As fail_output(), with the reason taken from errno.
[[noreturn]] void fail_output_errno(const char* what, const fs::path& p, const fs::path& named) {
  const int err = errno;
  detail::fail_output(what, p, std::strerror(err), std::error_code(err, std::generic_category()),
                      named);
}

// Closes a file descriptor when it goes out of scope, unless released.
class Fd {
 public:
  explicit Fd(int fd) noexcept : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const noexcept { return fd_; }
  // Closes now and reports the error of close().
  int close() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// `n` random letters and digits from the system's random source, so that
// the names of temporary files cannot be guessed.

// Creates a new empty file with mode 0600 beside `path`, exclusively, and
// returns its descriptor and name. The name is registered before the file
// is created (and forgotten again when it cannot be), so that a signal
// never finds a temporary file of ours that it does not know.
int create_temp(const fs::path& path, fs::path& temp) {
  detail::require_folder(path);
  for (int i = 0; i < detail::NAME_TRIES; ++i) {
    temp = detail::temp_name_beside(path, detail::random_text(6));
    register_temporary(temp);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    const int err = errno;
    unregister_temporary(temp);
    if (err != EEXIST) {
      detail::fail_output("cannot create a temporary file beside", path, std::strerror(err),
                          std::error_code(err, std::generic_category()), path);
    }
  }
  detail::fail_output("cannot create a temporary file beside", path, "every name tried was taken",
                      {}, path);
}

// Removes the temporary file and forgets it.
void drop_temp(const fs::path& temp) noexcept {
  ::unlink(temp.c_str());
  unregister_temporary(temp);
}

// The permission bits that a newly created file gets: 0666 less the umask.
// The umask is read from /proc, since umask() cannot be read without being
// changed for every thread.
mode_t new_file_mode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      const std::string digits = line.substr(6);
      char* end = nullptr;
      const unsigned long mask = std::strtoul(digits.c_str(), &end, 8);
      if (end != digits.c_str()) return static_cast<mode_t>(0666 & ~mask);
    }
  }
  return 0644;
}

// The mode of the file that replaces `path`: `wanted`, else that of the
// file it replaces, else the usual mode of a new file (create_temp alone would
// leave 0600).
mode_t replacement_mode(const fs::path& path, std::optional<unsigned> wanted) {
  if (wanted) return static_cast<mode_t>(*wanted & 07777);
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  return new_file_mode();
}

void write_all(int fd, std::string_view data, const fs::path& temp, const fs::path& path) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_output_errno("cannot write", temp, path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void sync_folder(const fs::path& dir) noexcept {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the open temporary file its mode, flushes and closes it, and
// renames it over `path`; on failure removes it and throws.
void finish_temp(Fd& fd, const fs::path& temp, const fs::path& path,
                 std::optional<unsigned> wanted_mode, std::string_view data) {
  try {
    if (::fchmod(fd.get(), replacement_mode(path, wanted_mode)) != 0) {
      fail_output_errno("cannot set the mode of", temp, path);
    }
    write_all(fd.get(), data, temp, path);
    if (::fsync(fd.get()) != 0) fail_output_errno("cannot flush", temp, path);
    if (const int err = fd.close(); err != 0) {
      detail::fail_output("cannot close", temp, std::strerror(err),
                          std::error_code(err, std::generic_category()), path);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) fail_output_errno("cannot replace", path, path);
    unregister_temporary(temp);
  } catch (...) {
    drop_temp(temp);
    throw;
  }
  sync_folder(folder_of(path));
}

// Refuses `dir` unless it is a real folder of this user that nobody else
// can enter.
void check_private(const fs::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) fail_errno("cannot use the temporary folder", dir);
  const std::string refuse = "refusing the temporary folder " + quote_path(dir) + ": ";
  if (S_ISLNK(st.st_mode)) throw std::runtime_error(refuse + "it is a symbolic link");
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error(refuse + "it is not a folder");
  if (st.st_uid != ::geteuid()) throw std::runtime_error(refuse + "it belongs to another user");
  if ((st.st_mode & 077) != 0) {
    throw std::runtime_error(refuse + "other users have access to it");
  }
}

}  // namespace

std::string read_file(const fs::path& path) {
  const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw < 0) fail_errno("cannot read", path);
  Fd fd(raw);
  std::string out;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno("cannot read", path);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void write_file_atomic(const fs::path& path, std::string_view data,
                       std::optional<unsigned> wanted_mode) {
  fs::path temp;
  Fd fd(create_temp(path, temp));
  finish_temp(fd, temp, path, wanted_mode, data);
}

fs::path make_temp_beside(const fs::path& path) {
  fs::path temp;
  Fd fd(create_temp(path, temp));
  if (const int err = fd.close(); err != 0) {
    drop_temp(temp);
    detail::fail_output("cannot close", temp, std::strerror(err),
                        std::error_code(err, std::generic_category()), path);
  }
  return temp;
}

void commit_temp_file(const fs::path& temp, const fs::path& path) {
  const int raw = ::open(temp.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (raw < 0) {
    const int err = errno;
    drop_temp(temp);
    detail::fail_output("cannot open", temp, std::strerror(err),
                        std::error_code(err, std::generic_category()), path);
  }
  Fd fd(raw);
  finish_temp(fd, temp, path, std::nullopt, {});
}

namespace detail {

fs::path private_temp_location() {
  const char* env = std::getenv("TMPDIR");
  const fs::path base = env != nullptr && *env != '\0' ? fs::path(env) : fs::path("/tmp");
  return base / ("dvn-" + std::to_string(::geteuid()));
}

}  // namespace detail

namespace {

// Whether this user may write the file or folder of `st` at `p`: its
// owner's write permission when it is ours (so that a read-only file of
// the user's is refused even to the superuser), else what access() says.
bool may_write(const fs::path& p, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  return ::access(p.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS);
}

// Refuses a new or replaced file in the folder of `target` that the user
// may not write; a missing folder is left to the writer.
void require_writable_folder(const fs::path& target, const fs::path& named) {
  const fs::path dir = folder_of(target);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  if (!may_write(dir, st)) detail::refuse_unwritable(named);
}

// The number of links followed at most, as the kernel's limit.
constexpr int MAX_LINKS = 40;

}  // namespace

fs::path output_target(const fs::path& path) {
  using detail::refuse_not_a_file;
  // "out/" names a folder, whether or not one is there.
  if (path.has_parent_path() && !path.has_filename()) {
    refuse_not_a_file(path, "a folder name (it ends in a separator)", ErrorKind::output_is_folder);
  }
  fs::path target = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      // Nothing there, or no folder to hold it: the writer names the folder.
      if (errno != ENOENT && errno != ENOTDIR) fail_output_errno("cannot write", path, path);
      require_writable_folder(target, path);
      return target;
    }
    if (S_ISLNK(st.st_mode)) {
      if (detail::in_private_temp_dir(path)) {
        refuse_not_a_file(path, "a symbolic link in the program's temporary folder");
      }
      if (links >= MAX_LINKS) {
        refuse_not_a_file(path, "a chain of too many symbolic links", ErrorKind::output_link_loop);
      }
      std::error_code ec;
      const fs::path to = fs::read_symlink(target, ec);
      if (ec) detail::fail_output("cannot write", path, ec.message(), ec, path);
      target = to.is_absolute() ? to : folder_of(target) / to;
      continue;
    }
    if (S_ISDIR(st.st_mode)) refuse_not_a_file(path, "a folder", ErrorKind::output_is_folder);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) refuse_not_a_file(path, "a device");
    if (S_ISFIFO(st.st_mode)) refuse_not_a_file(path, "a FIFO (named pipe)");
    if (S_ISSOCK(st.st_mode)) refuse_not_a_file(path, "a socket");
    if (!S_ISREG(st.st_mode)) refuse_not_a_file(path, "no regular file");
    if (!may_write(target, st)) detail::refuse_unwritable(path);
    require_writable_folder(target, path);
    return target;
  }
}

fs::path private_temp_dir() {
  const fs::path dir = detail::private_temp_location();
  if (::mkdir(dir.c_str(), 0700) == 0) {
    // The umask may have taken bits away; the folder must be usable by us.
    if (::chmod(dir.c_str(), 0700) != 0) fail_errno("cannot set the mode of", dir);
  } else if (errno != EEXIST) {
    fail_errno("cannot create the temporary folder", dir);
  }
  check_private(dir);
  return dir;
}

fs::path make_private_temp_subdir(std::string_view prefix) {
  if (prefix.find('/') != std::string_view::npos || prefix.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("a temporary folder prefix must not contain '/' or NUL");
  }
  std::string pattern = (private_temp_dir() / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    fail_errno("cannot create a temporary folder like", pattern);
  }
  return pattern;
}

bool same_file(const fs::path& a, const fs::path& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace dvn::base

#endif  // _WIN32
