// Windows only: see win_text.hpp.
#ifdef _WIN32

#include "dvn/gui/win_text.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace dvn::gui {

std::wstring utf16_of(std::string_view utf8) {
  // MultiByteToWideChar reports an error for a length of 0, so empty text is answered here.
  if (utf8.empty()) return {};
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("文本过长");
  const int length = static_cast<int>(utf8.size());
  // The first call only measures, and with MB_ERR_INVALID_CHARS it returns 0 for malformed UTF-8.
  // The length is explicit, so no terminator is counted.
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (size <= 0) throw std::runtime_error("文本不是 UTF-8");
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), size);
  return wide;
}

// Does not report failure by exception: an empty or oversized path and a failed conversion all
// give empty text. Flags of 0 let an unpaired surrogate be replaced instead of refused.
std::string utf8_of(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace dvn::gui

#endif  // _WIN32
