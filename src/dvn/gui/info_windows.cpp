/*
 * Gathers what an About or Help window needs, the QR-code image looked up afresh at each opening
 * and the services' opener, and passes it with the root's path to the free function that builds
 * the window.
 */
#include "dvn/gui/info_windows.hpp"

#include <utility>

#include "dvn/gui/assets.hpp"

namespace dvn::gui {

InfoWindows::InfoWindows(tk::Interp& interp, const Fonts& fonts, std::string root,
                         const AppServices& services)
    : interp_(interp), fonts_(fonts), root_(std::move(root)), services_(services) {}

InfoWindowOptions InfoWindows::options(std::string_view qrcode) const {
  InfoWindowOptions options;
  options.qrcode = AssetLocator::for_process("").find_asset(qrcode);
  options.spawn = services_.spawner;  // a copy: the window may outlive the App
  return options;
}

std::string InfoWindows::show_help() {
  // The qualifier is needed: inside the class the bare name finds this member, not the free
  // function.
  return gui::show_help(interp_, fonts_, root_, options(MINIAPP_QRCODE));
}

std::string InfoWindows::show_about() { return gui::show_about(interp_, root_, options(QRCODE)); }

}  // namespace dvn::gui
