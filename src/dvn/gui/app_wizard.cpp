// The wizard drawn: the model of wizard.hpp applied to the processing card
// and the status bar, and the handlers of a finished, failed or
// stepped-back step and of a fresh start.
#include "dvn/gui/app.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
// The index is not checked here: i must lie in 0 to STEP_COUNT - 1, since it goes straight into
// the widget arrays.
void App::give_look(int i, StepLook look) {
  const StepLookStyle& style = look_style(look);
  const auto at = static_cast<std::size_t>(i);
  interp_.call({widgets.step_circle[at], "configure", "-background", style.circle_bg, "-foreground",
                style.circle_fg, "-highlightbackground", style.circle_border, "-highlightcolor",
                style.circle_border, "-text", circle_text(look, i)});
  interp_.call({widgets.step_title[at], "configure", "-foreground", style.title_fg});
  // The connecting line is optional; a step without one has just its circle and title coloured.
  if (widgets.step_line[at])
    interp_.call({*widgets.step_line[at], "configure", "-background", style.line_bg});
}

// Redraws the circles, the counter and both buttons from the state alone. Handlers therefore
// change the state first and call this last; a change made afterwards stays invisible until the
// next call.
void App::refresh_wizard() {
  const WizardDrawing drawing = draw_wizard(state);
  for (int i = 0; i < STEP_COUNT; ++i) give_look(i, drawing.looks[static_cast<std::size_t>(i)]);
  interp_.call({widgets.step_counter, "configure", "-text", drawing.counter});
  const auto apply = [this](const std::string& button, const ButtonSpec& spec) {
    tk::Words options{"-state", spec.enabled ? "normal" : "disabled"};
    // For an unchanged command the -command option is left out, so the button keeps the handler it
    // already has while its text and enabling still follow the model.
    if (spec.command != Command::unchanged) {
      options.emplace_back("-command");
      options.emplace_back(command_name(spec.command));
    }
    set_btn_text(interp_, button, spec.text, options);
  };
  apply(widgets.next_btn, drawing.buttons.next);
  apply(widgets.prev_btn, drawing.buttons.back);
}

void App::set_bar(std::string_view bar_state, std::optional<std::string_view> hint) {
  const BarLook look = bar_look(bar_state, hint);
  interp_.call({widgets.bar_left, "configure", "-text", look.left, "-foreground", look.colour});
  interp_.call({widgets.bar_dot, "configure", "-foreground", look.colour});
  interp_.call({widgets.bar_right, "configure", "-text", look.right});
}

// finish_step moves the state on before anything is read back from it. The final refresh_wizard
// sets the looks of the whole row again from that state, so its result replaces the look given to
// idx at the start. An idx out of range skips that first look, and the rest still runs.
void App::on_step_done(int idx, StepMode mode) {
  if (idx >= 0 && idx < STEP_COUNT) give_look(idx, StepLook::done);
  const StatusLine status = finish_step(state, idx, mode);
  set_status(std::string(status.text), status.colour);
  set_bar("done");
  refresh_wizard();
}

// The state, status line, bar and buttons show the failure before the message box is opened, so
// the window behind the box already matches the error it reports.
void App::on_step_error(int /*idx*/, StepMode mode, const std::string& err,
                        const std::optional<std::string>& fix_log) {
  const StatusLine status = fail_step(state, mode);
  set_status(std::string(status.text), status.colour);
  set_bar("error");
  refresh_wizard();
  const MessageText box = step_error_box(mode, err, fix_log);
  show_message(interp_, root_, MessageIcon::error, box.title, box.message);
}

// When step_back gives no status line there is nothing to redraw, and the window stays as it is.
void App::go_prev() {
  const auto status = step_back(state);
  if (!status) return;
  set_status(std::string(status->text), status->colour);
  set_bar("idle");
  refresh_wizard();
}

// The choices are cleared first because the redraws that follow read the state; run earlier,
// refresh_wizard would draw the old one.
void App::reset_wizard() {
  reset_choices(state);
  set_input_mode();
  struct Start {
    const std::string& label;
    std::string_view text;
  };
  // The entries refer to the label names inside widgets without copying them, which is fine for a
  // table that lives no longer than this call.
  const Start starts[] = {
      {widgets.thesis_name, THESIS_NAME_START}, {widgets.template_name, TEMPLATE_NAME_START},
      {widgets.thesis_dot, FILE_DOT_START},     {widgets.thesis_lbl, THESIS_LBL_START},
      {widgets.tpl_dot, FILE_DOT_START},        {widgets.tpl_lbl, TPL_LBL_START},
  };
  for (const Start& start : starts) {
    interp_.call({start.label, "configure", "-text", start.text, "-foreground", MUTED});
  }
  update_profile_box();
  set_status(std::string(STATUS_START), MUTED);
  set_bar("idle");
  refresh_wizard();
}

}  // namespace dvn::gui
