// The outline of a box with rounded corners, drawn as a smoothed canvas
// polygon (the priority note of the file card).
#pragma once

#include <array>

namespace dvn::gui {

// The 12 points (x, y in turn, 24 numbers) of the rectangle (x1, y1) to
// (x2, y2) with corners of about `r`: each corner point stands alone
// between two points set in by r, so that a smoothed polygon rounds it and
// runs straight between the set-in points. From the top edge clockwise:
// (x1+r, y1), (x2-r, y1), (x2, y1), (x2, y1+r), (x2, y2-r), (x2, y2),
// (x2-r, y2), (x1+r, y2), (x1, y2), (x1, y2-r), (x1, y1+r), (x1, y1).
std::array<int, 24> round_pts(int x1, int y1, int x2, int y2, int r) noexcept;

}  // namespace dvn::gui
