/*
 * Formats a failed attempt as a block of text and appends text to the log file. fix_error_block
 * takes the escaped form of the error from error_repr and the one-line form from error_trace, and
 * both name the class through type_name. Appending is a separate step with one body per platform:
 * each opens the file, checks what was opened, converts line ends and loops until all bytes are
 * written. Failures there leave through fail, which throws.
 */
#include "dvn/engine/fix_error_log.hpp"

#include <cxxabi.h>

#ifdef _WIN32
#include "dvn/base/win32.hpp"
#else
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "dvn/base/calendar.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/text.hpp"
#include "dvn/engine/errors.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

namespace {

// typeid on a reference to a polymorphic class gives the dynamic type, so a derived error is
// logged under its own name. If demangling fails, the raw name is used.
std::string type_name(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// `text` in single quotes, escaped so that the representation stays on one
// line.
std::string quote(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    switch (c) {
      // Without this case a real line feed and a backslash followed by "n" would look the same in
      // the log.
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "'";
}

[[noreturn]] void fail(const fs::path& path, const std::string& why) {
  throw std::runtime_error("cannot write the fix error log " + base::quoted(path) + ": " + why);
}

}  // namespace

fs::path fix_error_log_path() { return base::private_temp_dir() / FIX_ERROR_LOG_NAME; }

std::string local_time_text(std::chrono::system_clock::time_point t) {
  const std::optional<std::tm> local =
      base::local_calendar(std::chrono::system_clock::to_time_t(t));
  // A time that has no local form still gives text of the usual width instead of an error.
  if (!local) return "0000-00-00 00:00:00";
  const std::tm& tm = *local;
  // Room for the worst case: six ints of up to 11 characters, five separators and the terminator
  // make 72.
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string error_repr(const std::exception& error) {
  return type_name(error) + "(" + quote(error.what()) + ")";
}

std::string error_trace(const std::exception& error) {
  return type_name(error) + ": " + base::one_line(error.what()) + "\n";
}

std::string fix_error_block(std::string_view time, std::string_view input, std::string_view label,
                            const std::exception& error) {
  std::string block(60, '=');
  block += "\n时间: ";
  block += time;
  block += "\n输入: ";
  block += input;
  block += "\n尝试模式: ";
  block += label;
  block += "\n异常: " + error_repr(error) + "\n";
  block += error_trace(error);
  block += "\n";
  return block;
}

#ifdef _WIN32

// Append access without general write access makes every write land at the end of the file.
// Sharing only reads lets others view the log, while a second writer cannot open it at the same
// time.
void append_fix_error_log(const fs::path& path, std::string_view text) {
  // FILE_FLAG_OPEN_REPARSE_POINT: a link planted under the log's name is
  // opened itself, not followed, and then refused below.
  const base::Handle h(
      ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.valid()) fail(path, base::system_message(::GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  // The checks use the open handle, not the path, so they describe the very file that is written
  // to.
  if (::GetFileType(h.get()) != FILE_TYPE_DISK ||
      ::GetFileInformationByHandle(h.get(), &info) == 0 ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    fail(path, "it is not a regular file");
  }
  const std::string data = base::text_mode(std::string(text));
  std::string_view left = data;
  while (!left.empty()) {
    // WriteFile takes a 32-bit count, so longer text goes out in pieces of at most 1 GiB.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1u << 30));
    DWORD n = 0;
    if (::WriteFile(h.get(), left.data(), chunk, &n, nullptr) == 0) {
      fail(path, base::system_message(::GetLastError()));
    }
    left.remove_prefix(n);
  }
}

#else

void append_fix_error_log(const fs::path& path, std::string_view text) {
  // O_NONBLOCK: opening a pipe planted under the log's name must not hang.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) fail(path, std::strerror(errno));
  // Examines the descriptor rather than the name, which could meanwhile refer to another file.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fail(path, "it is not a regular file");
  }
  const std::string data = base::text_mode(std::string(text));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // An interrupted write has written nothing, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may overwrite errno and the message would then give the wrong
      // reason.
      const int err = errno;
      ::close(fd);
      fail(path, std::strerror(err));
    }
    // A write may accept only part of the data; the next round continues after it.
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) fail(path, std::strerror(errno));
}

#endif  // _WIN32

}  // namespace dvn::engine
