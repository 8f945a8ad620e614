// The wizard drawn: the model of wizard.hpp applied to the processing card
// and the status bar, and the handlers of a finished, failed or
// stepped-back step and of a fresh start.
#include "dvn/gui/processing_card.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

// `i` indexes the widget arrays unchecked, so it must lie from 0 to STEP_COUNT - 1.
void ProcessingCard::give_look(int i, StepLook look) {
  const StepLookStyle& style = look_style(look);
  const auto at = static_cast<std::size_t>(i);
  interp_.call({widgets_.step_circle[at], "configure", "-background", style.circle_bg,
                "-foreground", style.circle_fg, "-highlightbackground", style.circle_border,
                "-highlightcolor", style.circle_border, "-text", circle_text(look, i)});
  interp_.call({widgets_.step_title[at], "configure", "-foreground", style.title_fg});
  // The optional is empty for a step without a line, and dereferencing it then would be undefined
  // behaviour.
  if (widgets_.step_line[at])
    interp_.call({*widgets_.step_line[at], "configure", "-background", style.line_bg});
}

void ProcessingCard::refresh_wizard() {
  const WizardDrawing drawing = draw_wizard(state_);
  for (int i = 0; i < STEP_COUNT; ++i) give_look(i, drawing.looks[static_cast<std::size_t>(i)]);
  interp_.call({widgets_.step_counter, "configure", "-text", drawing.counter});
  const auto apply = [this](const std::string& button, const ButtonSpec& spec) {
    tk::Words options{"-state", spec.enabled ? "normal" : "disabled"};
    // For Command::unchanged the -command option is left out, so the button keeps the command it
    // has; text and state are set either way.
    if (spec.command != Command::unchanged) {
      options.emplace_back("-command");
      options.emplace_back(command_name(spec.command));
    }
    set_btn_text(interp_, button, spec.text, options);
  };
  apply(widgets_.next_btn, drawing.buttons.next);
  apply(widgets_.prev_btn, drawing.buttons.back);
}

void ProcessingCard::on_step_done(int idx, StepMode mode, std::string_view bar_state) {
  // give_look does not check its index, hence the test here; an index out of range still reaches
  // finish_step and the redraw.
  if (idx >= 0 && idx < STEP_COUNT) give_look(idx, StepLook::done);
  // The model moves on first, since refresh_wizard below draws from `state_`.
  const StatusLine status = finish_step(state_, idx, mode);
  set_status(std::string(status.text), status.colour);
  frame_.set_bar(bar_state);
  refresh_wizard();
}

void ProcessingCard::on_step_error(int /*idx*/, StepMode mode, const std::string& err,
                                   const std::optional<std::string>& fix_log) {
  const StatusLine status = fail_step(state_, mode);
  set_status(std::string(status.text), status.colour);
  frame_.set_bar("error");
  refresh_wizard();
  // The box comes last because show_message holds this handler until it is closed; the card is
  // already redrawn behind it.
  const MessageText box = step_error_box(mode, err, fix_log);
  show_message(interp_, root_, MessageIcon::error, box.title, box.message);
}

void ProcessingCard::go_prev() {
  const auto status = step_back(state_);
  // Without a status the card and the status bar stay as they are.
  if (!status) return;
  set_status(std::string(status->text), status->colour);
  frame_.set_bar("idle");
  refresh_wizard();
}

void ProcessingCard::follow_inputs(InputChange change) {
  if (const auto status = follow_input_change(state_, change)) {
    set_status(std::string(status->text), status->colour);
    frame_.set_bar("idle");
  }
  // Unlike in go_prev, the redraw does not depend on a status having come back.
  refresh_wizard();
}

void ProcessingCard::restart() {
  set_status(std::string(STATUS_START), MUTED);
  frame_.set_bar("idle");
  refresh_wizard();
}

void ProcessingCard::show_running(bool running) {
  if (running) {
    // The bar is packed only for the run; "pack forget" below hides it without destroying it, so
    // the next run can pack it again.
    interp_.call({"pack", widgets_.progress, "-fill", "x", "-padx", 14, "-pady", pads(4, 2)});
    interp_.call({widgets_.progress, "start", 12});
  } else {
    // Stopped before it is hidden, so that its animation timer does not go on unseen.
    interp_.call({widgets_.progress, "stop"});
    interp_.call({"pack", "forget", widgets_.progress});
  }
  // The buttons follow `running` of the state; while a step runs neither
  // takes a click, nor looks as if it would.
  if (running) {
    for (const std::string& button : {widgets_.next_btn, widgets_.prev_btn})
      interp_.call({button, "configure", "-state", "disabled"});
  } else {
    // The redraw reads the state, so the state must have stopped saying that a step runs before
    // this is called with false.
    refresh_wizard();
  }
}

void ProcessingCard::show_status(const std::string& text, std::string_view colour) {
  // The label shows this Tk variable, so setting it changes the text without configuring the
  // label.
  interp_.call({"set", status_var_, text});
  interp_.call({widgets_.status_lbl, "configure", "-foreground", colour});
  interp_.call({widgets_.status_dot, "configure", "-foreground", colour});
}

// Makes no Tk call itself, which is what lets other threads use it.
void ProcessingCard::set_status(std::string text, std::string_view colour) {
  link_.set_status(std::move(text), colour);
}

}  // namespace dvn::gui
