#include "dvn/gui/executable.hpp"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <system_error>
#endif

namespace dvn::gui {

std::filesystem::path running_executable() noexcept {
  try {
#ifdef _WIN32
    // The module file name has no length limit that a fixed buffer could
    // hold: grow the buffer until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
      const DWORD size =
          GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (size == 0) return {};
      if (size < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), size));
      if (buffer.size() >= 32768) return {};
      buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe;
#endif
  } catch (...) {
    return {};
  }
}

}  // namespace dvn::gui
