// Environment variables set for the life of an object, then restored (or
// removed when they were not set before).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dvn::testing {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// TMPDIR, and with it the program's private temporary folder, pointing into
// `dir` while the object lives.
class ScopedTmpdir : public ScopedEnv {
 public:
  explicit ScopedTmpdir(const std::filesystem::path& dir) : ScopedEnv("TMPDIR", dir.string()) {}
};

}  // namespace dvn::testing
