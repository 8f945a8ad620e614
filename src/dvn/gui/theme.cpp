#include "dvn/gui/theme.hpp"

#include "dvn/gui/fonts.hpp"

namespace dvn::gui {
namespace {

// One button style: its named font, padding and colours, and the background
// (and foreground) of its active and disabled states.
struct ButtonStyle {
  std::string_view name;
  std::string_view font;
  int pad_x, pad_y;
  std::string_view background, foreground;
  std::string_view active_background, disabled_background;
  std::string_view disabled_foreground;  // empty: as the theme has it
};

constexpr ButtonStyle kButtonStyles[] = {
    {STYLE_PLAIN, F_BODY, 12, 6, "#eae3d3", INK, "#ded6c2", "#f0ece1", ""},
    {STYLE_PRIMARY, F_BTN, 12, 10, CINNABAR, "white", CINNABAR_D, "#c8a79f", "#f5e9e6"},
    {STYLE_GHOST, F_SMALL, 8, 5, PANEL, ACCENT, "#efe9db", "#f4f0e6", ""},
};

}  // namespace

void build_styles(tk::Interp& interp) {
  interp.try_call({"ttk::style", "theme", "use", "clam"});
  for (const ButtonStyle& style : kButtonStyles) {
    interp.call({"ttk::style", "configure", style.name, "-font", style.font, "-padding",
                 tk::Obj::list({style.pad_x, style.pad_y}), "-background", style.background,
                 "-foreground", style.foreground});
    interp.call({"ttk::style", "map", style.name, "-background",
                 tk::Obj::list(
                     {"active", style.active_background, "disabled", style.disabled_background})});
    if (!style.disabled_foreground.empty()) {
      interp.call({"ttk::style", "map", style.name, "-foreground",
                   tk::Obj::list({"disabled", style.disabled_foreground})});
    }
  }
}

}  // namespace dvn::gui
