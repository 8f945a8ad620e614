/*
 * Builds the shared widget pieces by sending Tk commands as word lists through the Interp. Paths
 * come from child_path, and the card functions build on one another: make_card returns the frame's
 * path, which card_header and card_mark take as their parent. The message boxes pass their text
 * through message_box_text before Tk shows it.
 */
#include "dvn/gui/widgets.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/gui/button_width.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/theme.hpp"

namespace dvn::gui {

std::string child_path(std::string_view parent, std::string_view name) {
  std::string path(parent);
  // The root's path is already the separator: "." and "card" give ".card", while ".a" and "card"
  // give ".a.card".
  if (path != ".") path += '.';
  path += name;
  return path;
}

tk::Obj pads(int before, int after) { return tk::Obj::list({before, after}); }

std::string new_child_path(std::string_view parent, std::string_view stem) {
  // One counter serves all parents and stems, so a number is never used twice, even after its
  // widget is destroyed.
  static std::uint64_t next = 0;  // window thread only
  return child_path(parent, std::string(stem) + std::to_string(++next));
}

void set_btn_text(tk::Interp& interp, std::string_view button, std::string_view text,
                  const tk::Words& options) {
  tk::Words words{button, "configure", "-text", text, "-width", btn_display_width(text)};
  // The caller's options come last, so one that repeats -text or -width overrides the value set
  // above.
  words.insert(words.end(), options.begin(), options.end());
  interp.call(words);
}

std::string make_card(tk::Interp& interp, std::string_view parent) {
  // The name is fixed, so a parent can hold one card at a time; a second call fails in Tk because
  // the path exists. The same holds for "hdr" and "mark" within a card.
  const std::string card = child_path(parent, "card");
  interp.call({"frame", card, "-background", PANEL, "-highlightthickness", 1,
               "-highlightbackground", LINE, "-highlightcolor", LINE});
  interp.call({"pack", card, "-fill", "both", "-expand", 1});
  return card;
}

std::string card_header(tk::Interp& interp, std::string_view card, std::string_view title,
                        int pady_after) {
  const std::string hdr = child_path(card, "hdr");
  interp.call({"frame", hdr, "-background", PANEL});
  interp.call({"pack", hdr, "-fill", "x", "-padx", 14, "-pady", pads(12, pady_after)});
  // An empty frame keeps the width and height it is given, which is what draws the bar.
  interp.call({"frame", child_path(hdr, "bar"), "-width", 4, "-height", 15, "-background", ACCENT});
  interp.call({"pack", child_path(hdr, "bar"), "-side", "left", "-padx", pads(0, 7)});
  interp.call({"label", child_path(hdr, "title"), "-text", title, "-background", PANEL,
               "-foreground", INK, "-font", F_CARD_HDR});
  interp.call({"pack", child_path(hdr, "title"), "-side", "left"});
  return hdr;
}

void card_mark(tk::Interp& interp, std::string_view card, std::string_view text) {
  const std::string mark = child_path(card, "mark");
  interp.call({"label", mark, "-text", text, "-background", PANEL, "-foreground", "#b8b0a0",
               "-font", F_FOOT});
  interp.call({"pack", mark, "-side", "bottom", "-pady", pads(0, 8)});
}

void bind_hover(tk::Interp& interp, const std::string& widget, std::string_view fg,
                std::string_view hover_fg) {
  for (const auto& [sequence, colour] :
       {std::pair{"<Enter>", hover_fg}, std::pair{"<Leave>", fg}}) {
    // The callback outlives this call, so it owns copies of the path and the colour; the string
    // views may be gone by then. Being set with bind, it replaces an earlier <Enter> or <Leave>
    // binding of the widget.
    interp.bind(widget, sequence, {},
                [&interp, widget, colour = std::string(colour)](const std::vector<std::string>&) {
                  interp.call({widget, "configure", "-foreground", colour});
                });
  }
}

double dpi_factor(tk::Interp& interp, std::string_view widget) {
  // Tk gives the pixels in one inch: 144 yields 1.5, while 72 yields 0.75 and is raised to 1. An
  // answer that is not a number counts as 96, so the factor is 1.
  const std::optional<double> per_inch =
      base::py_float(interp.call({"winfo", "fpixels", widget, "1i"}).text());
  return std::max(1.0, per_inch.value_or(96.0) / 96.0);
}

void show_message(tk::Interp& interp, std::string_view parent, MessageIcon icon,
                  std::string_view title, std::string_view message) {
  const char* icon_name = icon == MessageIcon::info      ? "info"
                          : icon == MessageIcon::warning ? "warning"
                                                         : "error";
  interp.call({"tk_messageBox", "-parent", parent, "-icon", icon_name, "-type", "ok", "-title",
               title, "-message", message_box_text(interp, message)});
}

bool ask_yes_no(tk::Interp& interp, std::string_view parent, std::string_view title,
                std::string_view message) {
  // Tk answers with the name of the button pressed; whatever is not "yes" counts as no.
  return interp
             .call({"tk_messageBox", "-parent", parent, "-icon", "question", "-type", "yesno",
                    "-title", title, "-message", message_box_text(interp, message)})
             .text() == "yes";
}

}  // namespace dvn::gui
