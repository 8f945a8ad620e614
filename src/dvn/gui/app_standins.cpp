// What the main window calls of the parts still to come: the desktop
// shortcut and the Help and About windows. Each is the smallest stand-in
// that keeps the window whole, and is replaced by the real one.
#include "dvn/gui/app.hpp"

namespace dvn::gui {

void App::maybe_auto_shortcut() {}

void App::show_help() {}

void App::show_about() {}

bool App::create_desktop_shortcut(bool /*silent*/) { return false; }

}  // namespace dvn::gui
