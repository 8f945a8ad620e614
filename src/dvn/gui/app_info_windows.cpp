#include "dvn/gui/app.hpp"
#include "dvn/gui/assets.hpp"
#include "dvn/gui/info_windows.hpp"

namespace dvn::gui {
namespace {

InfoWindowOptions options_of(const App& app, std::string_view qrcode) {
  InfoWindowOptions options;
  options.qrcode = AssetLocator::for_process("").find_asset(qrcode);
  options.spawn = app.spawner;  // a copy: the window may outlive the App
  return options;
}

}  // namespace

void App::show_help() { gui::show_help(interp_, fonts_, root_, options_of(*this, MINIAPP_QRCODE)); }

void App::show_about() { gui::show_about(interp_, root_, options_of(*this, QRCODE)); }

}  // namespace dvn::gui
