// Small pieces that every window of the program builds with: widget paths,
// a step button's text with its width, the toolkit's message boxes.
// Window thread only.
#pragma once

#include <string>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/tk/obj.hpp"

namespace dvn::gui {

// The path of the child `name` of the widget `parent` (".", ".a" ...).
std::string child_path(std::string_view parent, std::string_view name);

// The two values of a -padx or -pady that differ on the two sides.
tk::Obj pads(int before, int after);

// A child path of `parent` that no widget made through this function had
// before: `stem` followed by a running number.
std::string new_child_path(std::string_view parent, std::string_view stem);

// Configures the themed button `button` in one call with `text`, the width
// that btn_display_width gives for it (a wide character counting two) and
// the further options `options` (such as "-state", "disabled"). Throws
// tk::TclError.
void set_btn_text(tk::Interp& interp, std::string_view button, std::string_view text,
                  const tk::Words& options = {});

// A card of the main window in `parent`: a PANEL frame with a one-pixel LINE
// border, filling the parent. Returns its path.
std::string make_card(tk::Interp& interp, std::string_view parent);

// The card's header row (padx 14, pady (12, `pady_after`)): a small ACCENT
// bar and the title `title` in F_CARD_HDR. Returns the row's path, for what
// the card packs at its right.
std::string card_header(tk::Interp& interp, std::string_view card, std::string_view title,
                        int pady_after);

// The card's footer mark `text`, kept at the card's bottom edge.
void card_mark(tk::Interp& interp, std::string_view card, std::string_view text);

// The pointer over `widget` turns its text `hover_fg`; leaving, `fg` again.
void bind_hover(tk::Interp& interp, const std::string& widget, std::string_view fg,
                std::string_view hover_fg);

enum class MessageIcon { info, warning, error };

// The toolkit's message box over `parent` with one button 确定; returns when
// the user has closed it. Throws tk::TclError.
// How many times the pixels of 96 dpi one length takes on the screen of
// `widget` (1.5 at 144 dpi), at least 1: what a window's size in pixels
// grows by so that the same text fits it.
double dpi_factor(tk::Interp& interp, std::string_view widget);

void show_message(tk::Interp& interp, std::string_view parent, MessageIcon icon,
                  std::string_view title, std::string_view message);

// The toolkit's question box over `parent` with the buttons 是 and 否;
// true for 是, false for 否 or a close. Throws tk::TclError.
bool ask_yes_no(tk::Interp& interp, std::string_view parent, std::string_view title,
                std::string_view message);

}  // namespace dvn::gui
