/*
 * Works out where the form window goes and how far a wheel event scrolls it, from numbers alone,
 * without touching a window.
 */
#include "dvn/gui/manual_window.hpp"

#include <algorithm>

#include "dvn/gui/scaling.hpp"

namespace dvn::gui {

DialogPlacement manual_form_placement(double scale, int main_x, int main_y, int screen_w,
                                      int screen_h, double dpi_factor, int form_w) noexcept {
  const DialogSize size = dialog_size(MANUAL_FORM_W, MANUAL_FORM_H, scale);
  // A factor below 1 counts as 1, so it never shrinks the window; the casts below drop fractions
  // of a pixel.
  const double f = std::max(1.0, dpi_factor);
  const int width = std::max(static_cast<int>(size.width * f), form_w);
  const int height = static_cast<int>(size.height * f);
  return fit_dialog(main_x + MANUAL_FORM_OFFSET_X, main_y + MANUAL_FORM_OFFSET_Y, width, height,
                    screen_w, screen_h);
}

int manual_form_wheel_units(int button, int delta) noexcept {
  if (button == 4) return -3;
  if (button == 5) return 3;
  return delta > 0 ? -3 : 3;
}

}  // namespace dvn::gui
