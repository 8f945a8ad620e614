// The look that every window shares: the named colours and the three themed
// button styles on the "clam" theme.
#pragma once

#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

inline constexpr std::string_view PAPER = "#f6f2ea";       // windows and dialogs
inline constexpr std::string_view PANEL = "#fdfbf6";       // cards, panels, ghost buttons
inline constexpr std::string_view INK = "#222222";         // titles, strong text, plain buttons
inline constexpr std::string_view BODY = "#444444";        // running text
inline constexpr std::string_view MUTED = "#666666";       // hints, secondary text, pending steps
inline constexpr std::string_view LINE = "#e0d9c8";        // rules and card borders
inline constexpr std::string_view ACCENT = "#46586f";      // current step, links, ghost button text
inline constexpr std::string_view CINNABAR = "#9e4233";    // primary buttons, the title's rule
inline constexpr std::string_view CINNABAR_D = "#8a382b";  // a primary button hovered or pressed
inline constexpr std::string_view OKC = "#5f7d5c";         // success
inline constexpr std::string_view ERRC = "#a0402f";        // errors
inline constexpr std::string_view RUN = ACCENT;            // a step running

// The style names.
inline constexpr std::string_view STYLE_PLAIN = "TButton";
inline constexpr std::string_view STYLE_PRIMARY = "Primary.TButton";
inline constexpr std::string_view STYLE_GHOST = "Ghost.TButton";

// Selects the "clam" theme (when it cannot be selected the current theme
// stays) and configures the three button styles: TButton (also every button
// that names no style; the other actions) with F_BODY, padding 12 x 6, on
// #eae3d3; Primary.TButton (the forward or confirming action) with F_BTN,
// padding 12 x 10, white on CINNABAR; Ghost.TButton (small secondary
// buttons) with F_SMALL, padding 8 x 5, ACCENT on PANEL; each with its
// active and disabled colours. Needs the named fonts.
// Throws tk::TclError when a style cannot be configured.
void build_styles(tk::Interp& interp);

}  // namespace dvn::gui
