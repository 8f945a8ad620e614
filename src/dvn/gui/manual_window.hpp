// The manual format form window's rules that need no display: its size and
// place on the screen, and how far one turn of the wheel scrolls the form.
#pragma once

#include "dvn/gui/window_geometry.hpp"

namespace dvn::gui {

// The window's nominal size, scaled with the fonts, and its offset from the
// main window's top-left corner.
inline constexpr int MANUAL_FORM_W = 960;
inline constexpr int MANUAL_FORM_H = 780;
inline constexpr int MANUAL_FORM_OFFSET_X = 40;
inline constexpr int MANUAL_FORM_OFFSET_Y = 20;

// Where the window goes, at the font scale `scale`, over a main window
// whose top-left corner is at (`main_x`, `main_y`) on a screen of
// `screen_w` x `screen_h`: its scaled size at the offset, moved and made
// smaller as fit_dialog says, so that the buttons at its foot stay on the
// screen (on a 1366 x 768 screen the window is at most 688 high).
// The nominal size grows by `dpi_factor` on a screen of more than 96 dpi,
// and the window is at least `form_w` wide (the form beside its scroll bar)
// as far as the screen allows; what does not fit scrolls.
DialogPlacement manual_form_placement(double scale, int main_x, int main_y, int screen_w,
                                      int screen_h, double dpi_factor = 1.0,
                                      int form_w = 0) noexcept;

// The scroll of one wheel event over the form, in the canvas's units: the
// X wheel's button 4 scrolls 3 up (-3), button 5 3 down; any other event
// 3 up when `delta` is positive and 3 down otherwise, whatever its size.
int manual_form_wheel_units(int button, int delta) noexcept;

}  // namespace dvn::gui
