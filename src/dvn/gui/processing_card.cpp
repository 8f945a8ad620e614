// The right-hand card "处理步骤": the timeline of the three steps, the
// progress bar (hidden until a step runs), the status line and the back and
// next buttons. Built once; the wizard reconfigures it (app_wizard.cpp).
#include "dvn/gui/app.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

void App::build_right(const std::string& parent) {
  tk::Interp& tk = interp_;
  const std::string card = make_card(tk, parent);

  // The commands that the wizard gives the two buttons; gone with the card.
  const auto command = [&](Command which, void (App::*method)()) {
    commands_[which] = tk.add_command(
        [this, method](const std::vector<std::string>&) {
          (this->*method)();
          return std::string();
        },
        card);
  };
  command(Command::run_step, &App::run_step);
  command(Command::go_prev, &App::go_prev);
  command(Command::export_fix, &App::export_fix);
  command(Command::reset_wizard, &App::reset_wizard);

  const std::string hdr = card_header(tk, card, "处理步骤", 4);
  widgets.step_counter = child_path(hdr, "counter");
  tk.call({"label", widgets.step_counter, "-text", "1 / 3", "-background", PANEL, "-foreground",
           MUTED, "-font", F_FOOT});
  tk.call({"pack", widgets.step_counter, "-side", "right"});

  build_timeline(card);

  widgets.progress = child_path(card, "progress");
  tk.call({"ttk::progressbar", widgets.progress, "-mode", "indeterminate"});
  tk.call({"pack", widgets.progress, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
  tk.call({"pack", "forget", widgets.progress});

  const std::string status_row = child_path(card, "status");
  tk.call({"frame", status_row, "-background", PANEL});
  tk.call({"pack", status_row, "-fill", "x"});
  widgets.status_dot = child_path(status_row, "dot");
  widgets.status_lbl = child_path(status_row, "text");
  tk.call({"label", widgets.status_dot, "-text", "●", "-background", PANEL, "-foreground", MUTED,
           "-font", F_BODY});
  tk.call({"pack", widgets.status_dot, "-side", "left", "-padx", pads(14, 6), "-pady", pads(8, 4)});
  tk.call({"label", widgets.status_lbl, "-textvariable", status_var_, "-background", PANEL,
           "-foreground", INK, "-font", F_STAT});
  tk.call({"pack", widgets.status_lbl, "-side", "left", "-fill", "x", "-expand", 1, "-pady",
           pads(8, 4)});

  const std::string btn_row = child_path(card, "buttons");
  tk.call({"frame", btn_row, "-background", PANEL});
  tk.call({"pack", btn_row, "-fill", "x", "-padx", 14, "-pady", pads(10, 14)});
  widgets.prev_btn = child_path(btn_row, "prev");
  widgets.next_btn = child_path(btn_row, "next");
  tk.call({"ttk::button", widgets.prev_btn, "-text", "上一步", "-style", STYLE_PLAIN, "-command",
           command_name(Command::go_prev)});
  tk.call({"pack", widgets.prev_btn, "-side", "left"});
  tk.call({"ttk::button", widgets.next_btn, "-text", "下一步", "-style", STYLE_PRIMARY, "-command",
           command_name(Command::run_step)});
  tk.call({"pack", widgets.next_btn, "-side", "right"});

  card_mark(tk, card, "贰 · 处理");

  refresh_wizard();
}

void App::build_timeline(const std::string& parent) {
  tk::Interp& tk = interp_;
  const std::string tl = child_path(parent, "timeline");
  tk.call({"frame", tl, "-background", PANEL});
  tk.call({"pack", tl, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
  const StepLookStyle& pending = look_style(StepLook::pending);
  for (int i = 0; i < STEP_COUNT; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string row = child_path(tl, "step" + std::to_string(i + 1));
    tk.call({"frame", row, "-background", PANEL});
    tk.call({"pack", row, "-fill", "x", "-pady", 2});
    const std::string col = child_path(row, "col");
    tk.call({"frame", col, "-background", PANEL});
    tk.call({"pack", col, "-side", "left", "-padx", pads(0, 10)});
    // The step's "circle": a square label with a one-pixel border.
    const std::string circ = child_path(col, "circle");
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
    widgets.step_circle[at] = circ;
    if (i < STEP_COUNT - 1) {
      const std::string line = child_path(col, "line");
      tk.call({"frame", line, "-width", 2, "-height", 22, "-background", pending.line_bg});
      tk.call({"pack", line});
      widgets.step_line[at] = line;
    }
    const std::string txt = child_path(row, "text");
    tk.call({"frame", txt, "-background", PANEL});
    tk.call({"pack", txt, "-side", "left", "-fill", "x", "-expand", 1});
    const std::string title = child_path(txt, "title");
    tk.call({"label", title, "-text", STEP_DEFS[at].title, "-background", PANEL, "-foreground",
             MUTED, "-font", F_SUBTITLE});
    tk.call({"pack", title, "-anchor", "w"});
    tk.call({"label", child_path(txt, "desc"), "-text", STEP_DEFS[at].desc, "-background", PANEL,
             "-foreground", MUTED, "-font", F_SMALL});
    tk.call({"pack", child_path(txt, "desc"), "-anchor", "w"});
    widgets.step_title[at] = title;
  }
}

}  // namespace dvn::gui
