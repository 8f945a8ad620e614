// Windows only: what the Windows sides of the system-dependent code share:
// the crossing between the program's UTF-8 text and the UTF-16 text of the
// Windows API, the system's own words for an error, and a handle that
// closes itself.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace dvn::base {

// `utf8` as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);

// `utf16` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The system's message for the error code `code` (GetLastError()), as one
// line of UTF-8, with the code itself when there is no message.
std::string system_message(unsigned long code);

// The value of the environment variable `name` as UTF-8; empty when it is
// not set.
std::string environment_text(std::wstring_view name);

// The program `name` in the system folder (GetSystemDirectoryW), by its
// absolute path: never one found on the search path or in the current
// folder. Throws std::runtime_error when the system folder is unknown.
std::filesystem::path system_program(std::wstring_view name);

// A kernel handle, closed when it goes out of scope. Both null and
// INVALID_HANDLE_VALUE mean none.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) noexcept : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : h_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  HANDLE get() const noexcept { return h_; }
  bool valid() const noexcept { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE release() noexcept {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  // Closes the handle held (if any) and takes `h`.
  void reset(HANDLE h = nullptr) noexcept {
    if (valid()) ::CloseHandle(h_);
    h_ = h;
  }
  // Closes now; false when CloseHandle failed (GetLastError() says why).
  bool close() noexcept {
    const bool ok = !valid() || ::CloseHandle(h_) != 0;
    h_ = nullptr;
    return ok;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace dvn::base

#endif  // _WIN32
