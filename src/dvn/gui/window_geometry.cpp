/*
 * Works out window sizes and positions by plain arithmetic on the screen's size, with no toolkit
 * calls. main_window_limits starts from main_window_size and, above 96 dpi, replaces its width and
 * height but keeps its zoomed flag.
 */
#include "dvn/gui/window_geometry.hpp"

#include <algorithm>

namespace dvn::gui {

MainWindowSize main_window_size(int screen_w, int screen_h) noexcept {
  // The integer parts of the real products, truncated toward zero.
  const int w = std::min(1180, static_cast<int>(0.86 * screen_w));
  const int h = std::min(880, static_cast<int>(0.88 * screen_h));
  return {w, h, screen_w >= 1440 && screen_h >= 900};
}

MainWindowLimits main_window_limits(int screen_w, int screen_h, double dpi_factor) noexcept {
  MainWindowSize size = main_window_size(screen_w, screen_h);
  const double f = std::max(1.0, dpi_factor);
  if (f > 1.0) {
    size.width = std::min(static_cast<int>(1180 * f), static_cast<int>(0.86 * screen_w));
    size.height = std::min(static_cast<int>(880 * f), static_cast<int>(0.88 * screen_h));
  }
  const int min_w = static_cast<int>(MAIN_MIN_W * f);
  const int min_h = static_cast<int>(MAIN_MIN_H * f);
  // At factor 1.5 on 1920 x 1080 the start size is 1651 x 950; the scaled minimum of 1560 x 990 is
  // cut to 1560 x 950.
  return {size, f > 1.0 ? std::min(min_w, size.width) : min_w,
          f > 1.0 ? std::min(min_h, size.height) : min_h};
}

DialogPlacement fit_dialog(int want_x, int want_y, int want_w, int want_h, int screen_w,
                           int screen_h) noexcept {
  const int area_w = std::max(1, screen_w);
  const int area_h = std::max(1, screen_h - DIALOG_TITLE_BAR_H - TASK_BAR_H);
  const int w = std::min(want_w, area_w);
  const int h = std::min(want_h, area_h);
  // The size is cut first, so `area_w - w` is not negative. On a 1080 high screen the area is
  // 1000: a dialog 600 high wanted at y 900 moves to 400.
  const int x = std::max(0, std::min(want_x, area_w - w));
  const int y = std::max(0, std::min(want_y, area_h - h));
  return {x, y, w, h, w < want_w || h < want_h};
}

}  // namespace dvn::gui
