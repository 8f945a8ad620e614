/*
 * Lists the outline as flat coordinates: round_pts(0, 0, 100, 50, 10) begins 10, 0, 90, 0, 100, 0.
 */
#include "dvn/gui/rounded_box.hpp"

namespace dvn::gui {

std::array<int, 24> round_pts(int x1, int y1, int x2, int y2, int r) noexcept {
  return {x1 + r, y1, x2 - r, y1, x2, y1, x2, y1 + r, x2, y2 - r, x2, y2,
          x2 - r, y2, x1 + r, y2, x1, y2, x1, y2 - r, x1, y1 + r, x1, y1};
}

}  // namespace dvn::gui
