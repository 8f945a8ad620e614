// Window sizes from the screen's size: the main window's start size, and
// where a dialog goes so that all of it, its buttons above all, lies on
// the screen.
#pragma once

namespace dvn::gui {

// The main window's minimum size.
inline constexpr int MAIN_MIN_W = 1040;
inline constexpr int MAIN_MIN_H = 660;

struct MainWindowSize {
  int width, height;
  bool zoomed;  // start maximised
};

// For a screen of `screen_w` x `screen_h` pixels: the smaller of 1180 and
// the integer part of 0.86 x the screen width, the smaller of 880 and the
// integer part of 0.88 x its height; maximised on a screen of at least
// 1440 x 900. 1920 x 1080 gives 1180 x 880, maximised; 1366 x 768 gives
// 1174 x 675.
MainWindowSize main_window_size(int screen_w, int screen_h) noexcept;

struct MainWindowLimits {
  MainWindowSize size;
  int min_width, min_height;
};

// The start size and the minimum size on a screen of `dpi_factor` times
// the pixels of 96 dpi for one length (1.5 at 144 dpi): both grow with the
// text, the start size no further than main_window_size's share of the
// screen, the minimum size no further than the start size, so that the
// window always fits the screen.
MainWindowLimits main_window_limits(int screen_w, int screen_h, double dpi_factor) noexcept;

// The height the window manager's title bar and a task bar take from the
// screen, kept free below and above a dialog.
inline constexpr int DIALOG_TITLE_BAR_H = 32;
inline constexpr int TASK_BAR_H = 48;

struct DialogPlacement {
  int x, y, width, height;
  bool shrunk;  // smaller than the dialog asked for: its content must scroll
};

// A dialog that asks for `want_w` x `want_h` at (`want_x`, `want_y`) on a
// screen of `screen_w` x `screen_h`: at most as wide as the screen and as
// tall as the screen less DIALOG_TITLE_BAR_H and TASK_BAR_H, and moved left
// and up as far as needed (never past the screen's top-left corner) to lie
// within that area.
DialogPlacement fit_dialog(int want_x, int want_y, int want_w, int want_h, int screen_w,
                           int screen_h) noexcept;

}  // namespace dvn::gui
