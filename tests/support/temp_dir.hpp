// A temporary folder for one test, removed with everything in it when the
// object goes out of scope.
#pragma once

#include <filesystem>
#include <string_view>

#include "dvn/base/paths.hpp"

namespace dvn::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }
  // `name` is UTF-8 text.
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / base::utf8_path(name);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace dvn::testing
