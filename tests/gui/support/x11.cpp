#include "gui/support/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace dvn::testing {

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the test display");
}

XConnection::~XConnection() { XCloseDisplay(display_); }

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
