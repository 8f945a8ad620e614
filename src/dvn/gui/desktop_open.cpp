#include "dvn/gui/desktop_open.hpp"

namespace dvn::gui {

bool desktop_open(std::string_view target, const Spawner& spawn) noexcept {
  try {
    if (target.empty()) return false;
    spawn({std::string(DESKTOP_OPENER), std::string(target)});
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace dvn::gui
