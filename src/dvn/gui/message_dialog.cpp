// The message dialog, one toplevel per question.
#include "dvn/gui/message_dialog.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "dvn/gui/fonts.hpp"
#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"
#include "dvn/gui/window_geometry.hpp"

namespace dvn::gui {
namespace {

constexpr int TEXT_WRAP = 480;
// What the text leaves of the screen's width: its padding, the scroll bar.
constexpr int SCREEN_MARGIN = 120;
// Where the dialog opens, from the main window's top-left corner.
constexpr int OFFSET_X = 140;
constexpr int OFFSET_Y = 120;

}  // namespace

MessageDialog::MessageDialog(tk::Interp& interp, std::string root, GrabStack& grabs)
    : interp_(interp), root_(std::move(root)), grabs_(grabs) {}

std::optional<std::string> MessageDialog::ask(std::string_view title, std::string_view text,
                                              const std::vector<ModalButton>& buttons) {
  tk::Interp& tk = interp_;
  // Filled by a button just before it closes the dialog; a close through
  // the title bar leaves it empty.
  auto answer = std::make_shared<std::optional<std::string>>();

  const std::string win = new_child_path(root_, "modal");
  tk.call({"toplevel", win, "-background", PAPER});
  tk.call({"wm", "title", win, title});
  tk.call({"wm", "transient", win, root_});
  // Shown once it is placed, so that it never flashes up elsewhere first.
  tk.call({"wm", "withdraw", win});

  build_buttons(win, buttons, answer);
  const std::string body = child_path(win, "body");
  tk.call({"frame", body, "-background", PAPER});
  tk.call({"pack", body, "-fill", "both", "-expand", 1});
  build_message(body, text);
  place(win, body, text);
  tk.call({"wm", "deiconify", win});

  grabs_.hold(win);
  tk.call({"tkwait", "window", win});
  grabs_.release(win);
  return *answer;
}

void MessageDialog::build_buttons(const std::string& win, const std::vector<ModalButton>& buttons,
                                  const std::shared_ptr<std::optional<std::string>>& answer) {
  tk::Interp& tk = interp_;
  // The button row is packed against the bottom before the message, so
  // that a dialog made smaller than it asks for (a long text on a small
  // screen) still shows its buttons; at full size it looks the same.
  const std::string row = child_path(win, "buttons");
  tk.call({"frame", row, "-background", PAPER});
  tk.call({"pack", row, "-side", "bottom", "-pady", pads(0, 18)});
  int index = 0;
  for (const ModalButton& button : buttons) {
    const std::string path = child_path(row, "b" + std::to_string(++index));
    const std::string command = tk.add_command(
        [&tk, answer, win, key = button.key](const std::vector<std::string>&) {
          *answer = key;
          tk.call({"destroy", win});
          return std::string();
        },
        win);
    tk.call({"ttk::button", path, "-text", button.label, "-style",
             button.key == "ok" ? STYLE_PRIMARY : STYLE_PLAIN, "-command", command});
    tk.call({"pack", path, "-side", "left", "-padx", 6});
    // Return presses the confirming button, as a click would.
    if (button.key == "ok") {
      tk.bind(win, "<Return>", {}, [&tk, path](const std::vector<std::string>&) {
        tk.call({path, "invoke"});
      });
    }
  }
  // Escape leaves the dialog as its close button does: no answer.
  tk.bind(win, "<Escape>", {}, [&tk, win](const std::vector<std::string>&) {
    tk.call({"destroy", win});
  });
}

void MessageDialog::build_message(const std::string& parent, std::string_view text) {
  const std::string label = child_path(parent, "text");
  // The lines are broken here, where Chinese text may break; a piece that
  // must stay whole (a file's name in its path) widens the text, as far as
  // the screen allows.
  const auto measure = font_measure(interp_, F_BODY);
  const int screen_w = std::stoi(interp_.call({"winfo", "screenwidth", parent}).text());
  const int wrap =
      std::max(TEXT_WRAP, std::min(widest_piece(text, measure), screen_w - SCREEN_MARGIN));
  interp_.call({"label", label, "-text", wrap_for_font(interp_, text, F_BODY, wrap), "-background",
                PAPER, "-foreground", BODY, "-font", F_BODY, "-justify", "left", "-wraplength",
                wrap});
  interp_.call({"pack", label, "-padx", 24, "-pady", pads(20, 14)});
}

void MessageDialog::place(const std::string& win, const std::string& body, std::string_view text) {
  tk::Interp& tk = interp_;
  // The position only, unless the dialog would not fit on the screen: then
  // it is moved and, when still too large, made to fit, its text scrolling.
  tk.call({"update", "idletasks"});
  const auto number = [&](std::string_view what, const std::string& of) {
    return std::stoi(tk.call({"winfo", what, of}).text());
  };
  const int want_x = number("rootx", root_) + OFFSET_X;
  const int want_y = number("rooty", root_) + OFFSET_Y;
  const int want_w = number("reqwidth", win);
  const int want_h = number("reqheight", win);
  const int screen_w = number("screenwidth", win);
  const int screen_h = number("screenheight", win);
  DialogPlacement place = fit_dialog(want_x, want_y, want_w, want_h, screen_w, screen_h);
  if (place.shrunk) {
    tk.call({"destroy", child_path(body, "text")});
    build_message(scroll_frame(tk, body, PAPER), text);
    // The text keeps its width beside the scroll bar, as far as the screen
    // allows.
    tk.call({"update", "idletasks"});
    const std::string bar =
        tk::Obj(tk.call({"grid", "slaves", body, "-column", 1})).elements().at(0);
    place =
        fit_dialog(want_x, want_y, want_w + number("reqwidth", bar), want_h, screen_w, screen_h);
  }
  const std::string position = "+" + std::to_string(place.x) + "+" + std::to_string(place.y);
  tk.call({"wm", "geometry", win,
           place.shrunk
               ? std::to_string(place.width) + "x" + std::to_string(place.height) + position
               : position});
}

}  // namespace dvn::gui
