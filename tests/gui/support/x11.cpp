#include "gui/support/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace dvn::testing {
namespace {

// Xlib has one error handler for the whole process, and its default one
// ends the process. A watcher looks at windows that other programs own and
// may destroy at any moment, between listing a window and asking for its
// class or title: the request then fails with BadWindow, which for our
// connections only means the window is gone (the call returns its failure
// and the caller sees no such window). Every other error, and every error
// of another connection (Tk's own, in the tests that run Tk here), goes to
// the handler that was there before. The handler is installed once and
// never taken back, so that a handler installed after it (Tk installs its
// own when it first needs one) keeps forwarding to it.
std::mutex watchers_mutex;
std::vector<Display*>& watchers() {
  static std::vector<Display*> displays;
  return displays;
}
XErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  bool ours = false;
  {
    const std::lock_guard lock(watchers_mutex);
    ours = std::find(watchers().begin(), watchers().end(), display) != watchers().end();
  }
  if (ours && error->error_code == BadWindow) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

void watch_errors_of(Display* display) {
  static std::once_flag installed;
  std::call_once(installed, [] { previous_handler = XSetErrorHandler(on_x_error); });
  const std::lock_guard lock(watchers_mutex);
  watchers().push_back(display);
}

void stop_watching(Display* display) {
  const std::lock_guard lock(watchers_mutex);
  std::erase(watchers(), display);
}

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the test display");
  watch_errors_of(display_);
}

XConnection::~XConnection() {
  XCloseDisplay(display_);
  stop_watching(display_);
}

std::vector<Window> XConnection::toplevels_of_class(const std::string& window_class) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return found;
  for (unsigned i = 0; i < count; ++i) {
    XClassHint hint{};
    if (XGetClassHint(display_, children[i], &hint)) {
      if (hint.res_class != nullptr && window_class == hint.res_class) found.push_back(children[i]);
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  XFree(children);
  return found;
}

Window XConnection::frame_of(Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
    XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

std::optional<std::vector<long>> XConnection::property(Window window, const char* name) {
  const Atom atom = XInternAtom(display_, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, atom, 0, 1L << 24, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) != Success ||
      type == None) {
    return std::nullopt;
  }
  std::vector<long> values;
  if (format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  XFree(data);
  return values;
}

std::string XConnection::title(Window window) {
  char* name = nullptr;
  if (!XFetchName(display_, window, &name) || name == nullptr) return {};
  std::string out = name;
  XFree(name);
  return out;
}

std::string XConnection::utf8_title(Window window) {
  const Atom atom = XInternAtom(display_, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, atom, 0, 1L << 16, False,
                         XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items,
                         &after, &data) != Success ||
      type == None) {
    return {};
  }
  std::string out;
  if (format == 8) out.assign(reinterpret_cast<const char*>(data), items);
  XFree(data);
  return out;
}

void XConnection::request_close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace dvn::testing
