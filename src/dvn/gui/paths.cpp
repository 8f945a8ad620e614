#include "dvn/gui/paths.hpp"

namespace dvn::gui {

std::string base_no_ext(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string(path);
  // Dots only at the start of the name (".bashrc", "..") mark no extension.
  if (path.find_first_not_of('.', start) >= dot) return std::string(path);
  return std::string(path.substr(0, dot));
}

}  // namespace dvn::gui
