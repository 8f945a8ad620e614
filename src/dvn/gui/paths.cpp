#include "dvn/gui/paths.hpp"

#include <system_error>

namespace dvn::gui {
namespace {

// Where the last component of `path` starts.
std::size_t last_component(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

}  // namespace

std::string base_no_ext(std::string_view path) {
  const std::size_t start = last_component(path);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string(path);
  // Dots only at the start of the name (".bashrc", "..") mark no extension.
  if (path.find_first_not_of('.', start) >= dot) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string file_name(std::string_view path) {
  return std::string(path.substr(last_component(path)));
}

bool names_a_file(const std::filesystem::path& path) noexcept {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> folder_part(std::string_view path) {
  const std::size_t start = last_component(path);
  if (start == 0) return std::nullopt;
  return std::string(path.substr(0, start == 1 ? 1 : start - 1));
}

}  // namespace dvn::gui
