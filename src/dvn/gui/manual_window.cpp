#include "dvn/gui/manual_window.hpp"

#include "dvn/gui/scaling.hpp"

namespace dvn::gui {

DialogPlacement manual_form_placement(double scale, int main_x, int main_y, int screen_w,
                                      int screen_h) noexcept {
  const DialogSize size = dialog_size(MANUAL_FORM_W, MANUAL_FORM_H, scale);
  return fit_dialog(main_x + MANUAL_FORM_OFFSET_X, main_y + MANUAL_FORM_OFFSET_Y, size.width,
                    size.height, screen_w, screen_h);
}

int manual_form_wheel_units(int button, int delta) noexcept {
  if (button == 4) return -3;
  if (button == 5) return 3;
  return delta > 0 ? -3 : 3;
}

}  // namespace dvn::gui
