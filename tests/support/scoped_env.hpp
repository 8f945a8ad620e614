// Environment variables set for the life of an object, then restored (or
// removed when they were not set before).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dvn/base/paths.hpp"

namespace dvn::testing {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(name, value.c_str());
  }
  ~ScopedEnv() { set(name_, old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Sets `name` to `value`, or removes it for nullptr.
  static void set(const char* name, const char* value) {
#ifdef _WIN32
    // The runtime's copy and the process's own environment both.
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
#endif
  }

  const char* name_;
  std::optional<std::string> old_;
};

// TMPDIR, and with it the program's private temporary folder on POSIX,
// pointing into `dir` while the object lives.
class ScopedTmpdir : public ScopedEnv {
 public:
  explicit ScopedTmpdir(const std::filesystem::path& dir)
      : ScopedEnv("TMPDIR", base::path_utf8(dir)) {}
};

}  // namespace dvn::testing
