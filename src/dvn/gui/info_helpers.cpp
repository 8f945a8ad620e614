/*
 * Builds a scrolling page out of toolkit commands: page_window sizes a toplevel, scroll_frame
 * fills it with a canvas and hands back the inner frame, and the caller packs labels and rules
 * into that. Width travels inward: a canvas resize sets the inner frame's width, whose own size
 * event makes the auto_wrap handlers break their texts again. The changed height then comes back
 * as a new scroll region. Handlers find their widgets by path when they run, so those that can
 * fire late check that the widget still exists.
 */
#include "dvn/gui/info_helpers.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "dvn/gui/fonts.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"

namespace dvn::gui {
namespace {

// An integer field of an event ("??" where the event has none) as a number.
int field_number(const std::string& field) {
  char* end = nullptr;
  const long value = std::strtol(field.c_str(), &end, 10);
  return end != field.c_str() && *end == '\0' ? static_cast<int>(value) : 0;
}

}  // namespace

std::string site_label(tk::Interp& interp, std::string_view parent, std::string_view text,
                       std::string_view bg, std::string_view address, Spawner spawn) {
  const std::string label = new_child_path(parent, "site");
  interp.call({"label", label, "-text", text, "-background", bg, "-foreground", LINK_FG, "-font",
               F_SMALL, "-cursor", "hand2"});
  // The handler owns a copy of the address: the view passed in may be gone by the time of a click.
  interp.bind(label, "<Button-1>", {},
              [target = std::string(address), spawn = std::move(spawn)](
                  const std::vector<std::string>&) { desktop_open(target, spawn); });
  bind_hover(interp, label, LINK_FG, LINK_HOVER_FG);
  return label;
}

int wheel_units(int button, int delta) noexcept {
  if (button == 4) return -3;
  if (button == 5) return 3;
  // Multiplying first keeps part of a notch: 180 gives -540 / 120 = -4, where dividing first would
  // give -3.
  if (delta >= 120 || delta <= -120) return -3 * delta / 120;  // C++ division truncates toward zero
  // A small delta still moves a full step; scaled like the others, 30 would truncate to 0 and the
  // page would not move.
  return delta > 0 ? -3 : 3;
}

std::string scroll_frame(tk::Interp& interp, std::string_view parent, std::string_view bg) {
  const std::string canvas = new_child_path(parent, "view");
  const std::string bar = new_child_path(parent, "bar");
  interp.call({"canvas", canvas, "-background", bg, "-highlightthickness", 0});
  // Each command is passed as a list because the toolkit appends its own arguments to it: the bar
  // adds the move to make, the canvas the visible fractions.
  interp.call(
      {"ttk::scrollbar", bar, "-orient", "vertical", "-command", tk::Obj::list({canvas, "yview"})});
  interp.call({canvas, "configure", "-yscrollcommand", tk::Obj::list({bar, "set"})});
  const std::string inner = child_path(canvas, "inner");
  interp.call({"frame", inner, "-background", bg});
  const std::string item =
      interp.call({canvas, "create", "window", 0, 0, "-anchor", "nw", "-window", inner}).text();

  // Every handler holds the paths only: a run after the page has gone finds
  // no canvas and does nothing.
  const auto sync = [&interp, canvas] {
    // Pending layout is settled first so that the bounding box is current. The existence check
    // comes after it, since running idle work may itself remove the canvas.
    interp.try_call({"update", "idletasks"});
    if (interp.call({"winfo", "exists", canvas}).text() != "1") return;
    interp.call({canvas, "configure", "-scrollregion", interp.call({canvas, "bbox", "all"})});
  };
  interp.add_bind(inner, "<Configure>", {}, [sync](const std::vector<std::string>&) { sync(); });
  // A window item does not follow its canvas by itself, so its width is set here; labels that wrap
  // anew can change the height, hence the sync.
  interp.add_bind(canvas, "<Configure>", {"%w"},
                  [&interp, canvas, item, sync](const std::vector<std::string>& f) {
                    interp.call({canvas, "itemconfigure", item, "-width", f.at(0)});
                    sync();
                  });

  interp.call({"grid", canvas, "-row", 0, "-column", 0, "-sticky", "nsew"});
  interp.call({"grid", bar, "-row", 0, "-column", 1, "-sticky", "ns"});
  interp.call({"grid", "rowconfigure", parent, 0, "-weight", 1});
  interp.call({"grid", "columnconfigure", parent, 0, "-weight", 1});

  // Content packed into the page after this call is covered without a
  // resize.
  for (const int ms : {150, 500}) interp.after(ms, parent, sync);

  // A wheel event has no button and a button event no delta; the field that does not apply reads
  // as 0, and wheel_units goes by the other.
  const auto wheel = [&interp, canvas](const std::vector<std::string>& f) {
    interp.call({canvas, "yview", "scroll",
                 wheel_units(field_number(f.at(0)), field_number(f.at(1))), "units"});
  };
  for (const std::string& target : {canvas, inner}) {
    for (const char* sequence : {"<MouseWheel>", "<Button-4>", "<Button-5>"}) {
      interp.bind(target, sequence, {"%b", "%D"}, wheel);
    }
  }
  return inner;
}

PageWindow page_window(tk::Interp& interp, std::string_view parent, std::string_view stem,
                       std::string_view title, int width, int height, int min_width,
                       int min_height) {
  const std::string top = new_child_path(parent, stem);
  interp.call({"toplevel", top, "-background", PAPER});
  interp.call({"wm", "title", top, title});
  // The sizes are those of a 96 dpi screen: on a finer one they grow with
  // the text, and on a small screen they shrink to it (the page scrolls).
  const double f = dpi_factor(interp, top);
  const int screen_w = std::stoi(interp.call({"winfo", "screenwidth", top}).text());
  const int screen_h = std::stoi(interp.call({"winfo", "screenheight", top}).text()) -
                       DIALOG_TITLE_BAR_H - TASK_BAR_H;
  // With a factor of 1.5, 805 becomes 1207 (truncated), or 1024 on a screen that wide.
  const auto fit = [f](int size, int screen) {
    return std::min(static_cast<int>(size * f), screen);
  };
  interp.call({"wm", "geometry", top,
               std::to_string(fit(width, screen_w)) + "x" + std::to_string(fit(height, screen_h))});
  interp.call({"wm", "resizable", top, 1, 1});
  // The minimum goes through the same fit, so it cannot exceed the screen or an opening size that
  // was given larger.
  interp.call({"wm", "minsize", top, fit(min_width, screen_w), fit(min_height, screen_h)});
  return {top, scroll_frame(interp, top)};
}

void page_rule(tk::Interp& interp, std::string_view inner, int padx, const tk::Obj& pady) {
  const std::string line = new_child_path(inner, "rule");
  interp.call({"frame", line, "-height", 1, "-background", LINE});
  interp.call({"pack", line, "-fill", "x", "-padx", padx, "-pady", pady});
}

std::optional<int> wrap_length_for(int width, int padx, int extra) noexcept {
  // With padx 40 and no extra, a width of 805 gives 725; 160 leaves exactly 80 and so gives
  // nullopt.
  const int w = width - 2 * padx - extra;
  if (w > 80) return w;
  return std::nullopt;
}

std::string auto_wrap(tk::Interp& interp, std::string_view lbl, std::string_view container,
                      int padx, int extra) {
  const std::string label(lbl);
  // The text as written and its font: each new width breaks the lines
  // again, where Chinese text may break (the toolkit breaks only at blanks).
  const std::string text = interp.call({label, "cget", "-text"}).text();
  const std::string font = interp.call({label, "cget", "-font"}).text();
  // Each pass starts from the text captured above, so breaks made for a narrow width do not pile
  // up. A text set on the label later is overwritten at the next size change.
  interp.add_bind(container, "<Configure>", {"%w"},
                  [&interp, label, text, font, padx, extra](const std::vector<std::string>& f) {
                    const auto w = wrap_length_for(field_number(f.at(0)), padx, extra);
                    // The label may have gone first.
                    if (!w || interp.call({"winfo", "exists", label}).text() != "1") return;
                    const std::string lines = wrap_for_font(interp, text, font, *w);
                    // New lines can change the container's height and so raise this event again;
                    // at the same width the lines are equal and the text is left alone.
                    if (interp.call({label, "cget", "-text"}).text() != lines)
                      interp.call({label, "configure", "-text", lines});
                    interp.call({label, "configure", "-wraplength", *w});
                  });
  return label;
}

}  // namespace dvn::gui
