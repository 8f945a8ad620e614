/*
 * Bridges UTF-8 program text and the UTF-16 Windows API. Both conversions call the API twice,
 * first for the size and then to fill a string of that size, and the error and environment lookups
 * pass their wide results through the same conversion to UTF-8.
 */
#ifdef _WIN32

#include "dvn/base/win32.hpp"

#include <climits>
#include <stdexcept>

namespace dvn::base {

namespace {

int length_of(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long to convert");
  return static_cast<int>(n);
}

}  // namespace

std::wstring widen(std::string_view utf8) {
  // The API rejects a length of zero, so empty text is answered before the call.
  if (utf8.empty()) return {};
  const int n = length_of(utf8.size());
  // With an explicit length the count includes no terminator, so the string needs no trimming.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, out.data(), size);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n = length_of(utf16.size());
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), n, out.data(), size, nullptr, nullptr);
  return out;
}

std::string system_message(unsigned long code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own memory in `buffer`, hence the cast
  // and the LocalFree below.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n > 0 ? narrow(std::wstring_view(buffer, n)) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text.empty() ? "system error " + std::to_string(code) : text;
}

std::string environment_text(std::wstring_view name) {
  const std::wstring key(name);
  const DWORD size = ::GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(key.c_str(), value.data(), size);
  // The first call counts the terminator, the second does not: "abc" gives size 4, then n 3. If
  // the value grew in between, n is not below size and the result is empty.
  value.resize(n < size ? n : 0);
  return narrow(value);
}

std::filesystem::path system_program(std::wstring_view name) {
  wchar_t folder[MAX_PATH + 1];
  const UINT n = ::GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) {
    throw std::runtime_error("the system folder is unknown: " + system_message(::GetLastError()));
  }
  return std::filesystem::path(std::wstring(folder, n)) / name;
}

}  // namespace dvn::base

#endif  // _WIN32
