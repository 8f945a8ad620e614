#include "dvn/engine/docx_probe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dvn/core/docxutils/zip.hpp"

namespace dvn::engine {

namespace {

// Whether `path` is a regular file; a device or a pipe could block a read.
bool regular_file(const std::filesystem::path& path) noexcept {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool looks_like_ole2(const std::filesystem::path& path) noexcept {
  if (!regular_file(path)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  unsigned char head[OLE2_MAGIC.size()];
  std::size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got == sizeof head && std::equal(OLE2_MAGIC.begin(), OLE2_MAGIC.end(), head);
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
