#include "dvn/engine/docx_probe.hpp"

#ifdef _WIN32
#include "dvn/base/win32.hpp"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "dvn/core/docxutils/zip.hpp"

namespace dvn::engine {

namespace {

// Whether `path` is a regular file; a device or a pipe could block a read.
bool regular_file(const std::filesystem::path& path) noexcept {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Reads up to `size` bytes from the start of the file; returns how many
// came, 0 when it cannot be opened.
std::size_t read_head(const std::filesystem::path& path, unsigned char* head,
                      std::size_t size) noexcept {
  std::size_t got = 0;
#ifdef _WIN32
  const base::Handle h(::CreateFileW(path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return 0;
  while (got < size) {
    DWORD n = 0;
    if (::ReadFile(h.get(), head + got, static_cast<DWORD>(size - got), &n, nullptr) == 0 ||
        n == 0) {
      break;
    }
    got += n;
  }
#else
  // O_NONBLOCK: a pipe put in the file's place after the check must not
  // hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  while (got < size) {
    const ssize_t n = ::read(fd, head + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
#endif
  return got;
}

}  // namespace

bool looks_like_ole2(const std::filesystem::path& path) noexcept {
  if (!regular_file(path)) return false;
  unsigned char head[OLE2_MAGIC.size()];
  return read_head(path, head, sizeof head) == sizeof head &&
         std::equal(OLE2_MAGIC.begin(), OLE2_MAGIC.end(), head);
}

bool is_valid_docx(const std::filesystem::path& path) noexcept {
  if (!regular_file(path)) return false;
  try {
    return docxutils::ZipReader(path).has("word/document.xml");
  } catch (...) {
    return false;
  }
}

}  // namespace dvn::engine
