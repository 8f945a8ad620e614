// Looking at windows from outside Tk, as the window manager would: the
// toplevels on the screen and their properties.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace dvn::testing {

// A connection of its own to the test display (DISPLAY). A window that its
// owner destroys while it is being looked at reads as absent (no class,
// property or title) instead of ending the process.
class XConnection {
 public:
  XConnection();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* display() const { return display_; }

  // The top-level windows whose WM_CLASS class is `window_class`.
  std::vector<Window> toplevels_of_class(const std::string& window_class);
  // The ancestor of `window` that is a child of the root window: the frame
  // that Tk wraps around a toplevel, where the window manager's
  // properties are.
  Window frame_of(Window window);
  // The 32-bit items of a window's property, or nullopt when it has none.
  std::optional<std::vector<long>> property(Window window, const char* name);
  // The window's WM_NAME.
  std::string title(Window window);
  // The window's _NET_WM_NAME, the title in UTF-8 (empty when it has none).
  std::string utf8_title(Window window);
  // Asks the window to close, as a window manager's close button does.
  void request_close(Window window);

 private:
  Display* display_;
};

}  // namespace dvn::testing
