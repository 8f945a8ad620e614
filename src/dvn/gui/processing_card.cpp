// The right-hand card "处理步骤", built once; the wizard reconfigures it
// (processing_wizard.cpp).
#include "dvn/gui/processing_card.hpp"

#include <utility>

#include "dvn/gui/fonts.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

// Builds the card from top to bottom, as the order of the pack calls sets the order on the screen.
// The commands are registered before build_buttons, which looks them up, and refresh_wizard comes
// last, once the widget paths are filled in.
ProcessingCard::ProcessingCard(tk::Interp& interp, std::string root, const std::string& parent,
                               AppState& state, MainFrame& frame, AppLink link,
                               ProcessingActions actions)
    : interp_(interp),
      root_(std::move(root)),
      state_(state),
      frame_(frame),
      link_(std::move(link)),
      actions_(std::move(actions)),
      status_var_("::dvn::status_var") {
  // The leading :: makes the name mean the same variable from any Tcl scope. Tcl's set makes no
  // namespace, so ::dvn must exist by now. The status label follows this variable, so setting it
  // is enough to change the text shown.
  tk::Interp& tk = interp_;
  tk.call({"set", status_var_, STATUS_START});
  const std::string card = make_card(tk, parent);

  // The commands that the wizard gives the two buttons; gone with the card.
  const auto command = [&](Command which, std::function<void()> run) {
    // The closure owns its std::function and hands Tcl an empty result. The functions passed in
    // below capture this, so the ProcessingCard must live as long as these commands can be called.
    commands_[which] = tk.add_command(
        [run = std::move(run)](const std::vector<std::string>&) {
          run();
          return std::string();
        },
        card);
  };
  // Stepping back is handled by the card's own go_prev; the other three go out through actions_,
  // which is read at the click and not copied here.
  command(Command::run_step, [this] { actions_.run_step(); });
  command(Command::go_prev, [this] { go_prev(); });
  command(Command::export_fix, [this] { actions_.export_fix(); });
  command(Command::reset_wizard, [this] { actions_.reset_wizard(); });

  const std::string hdr = card_header(tk, card, "处理步骤", 4);
  widgets_.step_counter = child_path(hdr, "counter");
  tk.call({"label", widgets_.step_counter, "-text", "1 / 3", "-background", PANEL, "-foreground",
           MUTED, "-font", F_FOOT});
  tk.call({"pack", widgets_.step_counter, "-side", "right"});

  build_timeline(card);

  widgets_.progress = child_path(card, "progress");
  tk.call({"ttk::progressbar", widgets_.progress, "-mode", "indeterminate"});
  tk.call({"pack", widgets_.progress, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
  // Hidden until it is needed. Tk forgets the packing options and the place in the order here, so
  // showing the bar again above the status row means giving both anew.
  tk.call({"pack", "forget", widgets_.progress});

  build_status_row(card);
  build_buttons(card);
  card_mark(tk, card, "贰 · 处理");

  refresh_wizard();
}

void ProcessingCard::build_status_row(const std::string& card) {
  tk::Interp& tk = interp_;
  const std::string status_row = child_path(card, "status");
  tk.call({"frame", status_row, "-background", PANEL});
  tk.call({"pack", status_row, "-fill", "x"});
  widgets_.status_dot = child_path(status_row, "dot");
  widgets_.status_lbl = child_path(status_row, "text");
  tk.call({"label", widgets_.status_dot, "-text", "●", "-background", PANEL, "-foreground", MUTED,
           "-font", F_BODY});
  tk.call(
      {"pack", widgets_.status_dot, "-side", "left", "-padx", pads(14, 6), "-pady", pads(8, 4)});
  // The text comes through -textvariable, so no code has to configure this label to change the
  // message.
  tk.call({"label", widgets_.status_lbl, "-textvariable", status_var_, "-background", PANEL,
           "-foreground", INK, "-font", F_STAT});
  tk.call({"pack", widgets_.status_lbl, "-side", "left", "-fill", "x", "-expand", 1, "-pady",
           pads(8, 4)});
}

// Needs commands_ to hold go_prev and run_step already. The buttons start with these two; the
// other registered commands are not attached here.
void ProcessingCard::build_buttons(const std::string& card) {
  tk::Interp& tk = interp_;
  const std::string btn_row = child_path(card, "buttons");
  tk.call({"frame", btn_row, "-background", PANEL});
  tk.call({"pack", btn_row, "-fill", "x", "-padx", 14, "-pady", pads(10, 14)});
  widgets_.prev_btn = child_path(btn_row, "prev");
  widgets_.next_btn = child_path(btn_row, "next");
  tk.call({"ttk::button", widgets_.prev_btn, "-text", "上一步", "-style", STYLE_PLAIN, "-command",
           command_name(Command::go_prev)});
  tk.call({"pack", widgets_.prev_btn, "-side", "left"});
  tk.call({"ttk::button", widgets_.next_btn, "-text", "下一步", "-style", STYLE_PRIMARY, "-command",
           command_name(Command::run_step)});
  // Packed against the opposite side from the back button, so spare width in the row falls between
  // the two.
  tk.call({"pack", widgets_.next_btn, "-side", "right"});
}

void ProcessingCard::build_timeline(const std::string& card) {
  const std::string tl = child_path(card, "timeline");
  interp_.call({"frame", tl, "-background", PANEL});
  interp_.call({"pack", tl, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
  for (int i = 0; i < STEP_COUNT; ++i) build_step_row(tl, i);
}

// Builds the row of step i, counted from 0, in the pending look and stores its widget paths under
// the same index, so that the steps can be restyled later without building them again.
void ProcessingCard::build_step_row(const std::string& timeline, int i) {
  tk::Interp& tk = interp_;
  const StepLookStyle& pending = look_style(StepLook::pending);
  const auto at = static_cast<std::size_t>(i);
  // Widget names and the number shown count from 1: i = 0 gives step1 and the text "1", while the
  // arrays use 0.
  const std::string row = child_path(timeline, "step" + std::to_string(i + 1));
  tk.call({"frame", row, "-background", PANEL});
  tk.call({"pack", row, "-fill", "x", "-pady", 2});
  const std::string col = child_path(row, "col");
  tk.call({"frame", col, "-background", PANEL});
  tk.call({"pack", col, "-side", "left", "-padx", pads(0, 10)});
  // The step's "circle": a square label with a one-pixel border.
  const std::string circ = child_path(col, "circle");
  // The highlight ring serves as the border, since the relief is flat. Tk draws it in one colour
  // with the focus and another without, so both options get the same value; a restyle has to set
  // both. The width and height count characters and lines, as the label holds text.
  tk.call({"label",
           circ,
           "-text",
           std::to_string(i + 1),
           "-background",
           pending.circle_bg,
           "-foreground",
           pending.circle_fg,
           "-font",
           F_STAT,
           "-width",
           2,
           "-height",
           1,
           "-relief",
           "flat",
           "-highlightthickness",
           1,
           "-highlightbackground",
           pending.circle_border,
           "-highlightcolor",
           pending.circle_border});
  tk.call({"pack", circ});
  widgets_.step_circle[at] = circ;
  // The line joins a circle to the one below, so the last step gets none and its step_line entry
  // is not set here; code that restyles the lines has to allow for that.
  if (i < STEP_COUNT - 1) {
    const std::string line = child_path(col, "line");
    tk.call({"frame", line, "-width", 2, "-height", 22, "-background", pending.line_bg});
    tk.call({"pack", line});
    widgets_.step_line[at] = line;
  }
  const std::string txt = child_path(row, "text");
  tk.call({"frame", txt, "-background", PANEL});
  tk.call({"pack", txt, "-side", "left", "-fill", "x", "-expand", 1});
  const std::string title = child_path(txt, "title");
  tk.call({"label", title, "-text", STEP_DEFS[at].title, "-background", PANEL, "-foreground", MUTED,
           "-font", F_SUBTITLE});
  tk.call({"pack", title, "-anchor", "w"});
  tk.call({"label", child_path(txt, "desc"), "-text", STEP_DEFS[at].desc, "-background", PANEL,
           "-foreground", MUTED, "-font", F_SMALL});
  tk.call({"pack", child_path(txt, "desc"), "-anchor", "w"});
  // The title's path is kept, like those of the circle and the line; the description's is not
  // stored.
  widgets_.step_title[at] = title;
}

const std::string& ProcessingCard::command_name(Command command) const {
  // Throws std::out_of_range for a command that was not registered, where operator[] would quietly
  // add an empty name. The reference points into commands_.
  return commands_.at(command);
}

}  // namespace dvn::gui
