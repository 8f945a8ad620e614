// Helpers of the information windows (About, Help) and the main window's
// footer: a link label that opens the maker's web site, a vertically
// scrollable page, and labels whose wrap length follows their container.
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/contacts.hpp"
#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

inline constexpr std::string_view LINK_FG = "#185FA5";
inline constexpr std::string_view LINK_HOVER_FG = "#0c447c";

// A new label in `parent`, not yet placed (the caller packs it), showing
// `text` on `bg` in LINK_FG with F_SMALL and the hand cursor: the pointer
// over it turns it LINK_HOVER_FG, a left click hands `address` to the
// desktop (the default browser) through `spawn`. An empty address opens
// nothing. Returns the label's path. Throws tk::TclError.
std::string site_label(tk::Interp& interp, std::string_view parent,
                       std::string_view text = OFFICIAL_SITE_TEXT, std::string_view bg = PAPER,
                       std::string_view address = OFFICIAL_SITE, Spawner spawn = spawn_opener);

// A vertically scrollable page in `parent`, which holds nothing else: a
// canvas (the view, bg `bg`) at row 0, column 0 of the parent's grid taking
// all the space, and a permanent themed scroll bar beside it. Returns the
// inner frame that the caller fills: it always spans the canvas's width, the
// scroll region follows its size (also for content packed into it after the
// call, at the latest half a second later), and the wheel, the slider and
// the arrows scroll it. Throws tk::TclError.
std::string scroll_frame(tk::Interp& interp, std::string_view parent, std::string_view bg = PAPER);

// An information window: a further toplevel of `parent` (its path a new
// child `stem`<n>), in PAPER, titled `title`, `width` x `height` pixels,
// resizable both ways down to `min_width` x `min_height`, holding a
// scroll_frame. Returns the toplevel's path and the page's inner frame.
// Throws tk::TclError.
struct PageWindow {
  std::string top, inner;
};
PageWindow page_window(tk::Interp& interp, std::string_view parent, std::string_view stem,
                       std::string_view title, int width, int height, int min_width,
                       int min_height);

// A thin rule across the page `inner`: a frame one pixel high in LINE,
// packed to fill the width with `padx` and `pady`. Throws tk::TclError.
void page_rule(tk::Interp& interp, std::string_view inner, int padx, const tk::Obj& pady);

// The scroll of one wheel event in canvas units: the button 4 / 5 of the X
// wheel scroll -3 / +3; otherwise a positive `delta` -3 and any other +3, a
// delta of at least 120 either way scrolling -3 x delta / 120, truncated
// toward zero (120 gives -3, -240 gives 6).
int wheel_units(int button, int delta) noexcept;

// Makes the wrap length of the label `lbl` follow the width of `container`:
// at every size change of the container the label wraps at its width less
// 2 x `padx` (the label's packing padding on each side) and `extra`, as long
// as that is more than 80 pixels. Added beside the container's other size
// bindings. Returns `lbl`. Throws tk::TclError.
std::string auto_wrap(tk::Interp& interp, std::string_view lbl, std::string_view container,
                      int padx, int extra = 0);

// The wrap length for a container `width` pixels wide, or nullopt when it
// would be 80 pixels or less (the label then keeps its wrap length).
std::optional<int> wrap_length_for(int width, int padx, int extra) noexcept;

}  // namespace dvn::gui
