/*
 * Carries text through std::u8string, whose character type tells std::filesystem it is UTF-8.
 */
#include "dvn/base/paths.hpp"

namespace dvn::base {

std::filesystem::path utf8_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  // std::u8string does not convert to std::string, hence the copy.
  return std::string(text.begin(), text.end());
}

}  // namespace dvn::base
