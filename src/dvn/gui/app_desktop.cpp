/*
 * Forwards the App's shortcut requests to free functions and shows their messages over the root
 * window.
 */
#include "dvn/gui/app.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

// Without gui:: the name would find this member, not the free function.
void App::maybe_auto_shortcut() { gui::maybe_auto_shortcut(*desktop); }

bool App::create_desktop_shortcut(bool silent) {
  return gui::create_desktop_shortcut(
      *desktop, silent, [this](MessageKind kind, std::string_view title, std::string_view text) {
        show_message(interp_, root_,
                     kind == MessageKind::error ? MessageIcon::error : MessageIcon::info, title,
                     text);
      });
}

}  // namespace dvn::gui
