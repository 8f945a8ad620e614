#include "dvn/gui/startup.hpp"

#include "dvn/gui/app.hpp"
#include "dvn/gui/assets.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/icon.hpp"

namespace dvn::gui {

int run_window(std::string_view argv0, std::ostream& err) {
  prepare_process();
  // Before the first window: the awareness is fixed once a window exists.
  make_dpi_aware();
  const std::unique_ptr<tk::Interp> interp = start_toolkit(
      [argv0] { return std::make_unique<tk::Interp>(tk::InterpOptions{std::string(argv0)}); }, err,
      native_error_box());
  if (!interp) return 1;
  // Hidden from its creation until its fonts and icon are set.
  interp->call({"wm", "withdraw", "."});
  Fonts fonts(*interp, os_name());
  apply_asset_icon(*interp, ".", AssetLocator::for_process(argv0).asset_dir(), true);
  interp->call({"wm", "deiconify", "."});
  const App app(*interp, fonts);
  interp->main_loop();
  return 0;
}

}  // namespace dvn::gui
