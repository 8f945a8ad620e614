// UTF-8 text to and from the UTF-16 of the Windows API. Windows only.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dvn::engine {

// `text` (UTF-8) as UTF-16; an ill-formed byte becomes U+FFFD. Throws
// std::length_error for text of 2 GiB or more.
inline std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > INT_MAX) throw std::length_error("text too long for the Windows API");
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
  return out;
}

// `text` (UTF-16) as UTF-8; a lone surrogate becomes U+FFFD.
inline std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  if (text.size() > INT_MAX / 3) throw std::length_error("text too long for the Windows API");
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace dvn::engine

#endif  // _WIN32
