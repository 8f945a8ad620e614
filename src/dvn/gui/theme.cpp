#include "dvn/gui/theme.hpp"

#include "dvn/gui/fonts.hpp"

namespace dvn::gui {

const ButtonStyle BUTTON_STYLES[3] = {
    {STYLE_PLAIN, F_BODY, 12, 6, "#eae3d3", INK, "#ded6c2", "#f0ece1", ""},
    {STYLE_PRIMARY, F_BTN, 12, 10, CINNABAR, "white", CINNABAR_D, "#c8a79f", "#f5e9e6"},
    {STYLE_GHOST, F_SMALL, 8, 5, PANEL, ACCENT, "#efe9db", "#f4f0e6", ""},
};

void build_styles(tk::Interp& interp) {
  interp.try_call({"ttk::style", "theme", "use", "clam"});
  for (const ButtonStyle& style : BUTTON_STYLES) {
    interp.call({"ttk::style", "configure", style.name, "-font", style.font, "-padding",
                 tk::Obj::list({style.pad_x, style.pad_y}), "-background", style.background, "-foreground",
                 style.foreground});
    interp.call({"ttk::style", "map", style.name, "-background",
                 tk::Obj::list({"active", style.active_background, "disabled", style.disabled_background})});
    if (!style.disabled_foreground.empty()) {
      interp.call({"ttk::style", "map", style.name, "-foreground",
                   tk::Obj::list({"disabled", style.disabled_foreground})});
    }
  }
}

}  // namespace dvn::gui
