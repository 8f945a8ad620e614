// The right-hand card "处理步骤" of the main window: the timeline of the
// three steps, the progress bar (hidden until a step runs), the status line
// and the back and next buttons, drawn from the wizard's model (wizard.hpp)
// over the window's state; with the handlers of a finished, failed or
// stepped-back step. Window thread only, except where a method says
// otherwise.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/app_link.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/main_frame.hpp"
#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/wizard.hpp"

namespace dvn::gui {

// The paths of the card's widgets that the wizard reconfigures: one circle,
// title and line per step (the last step has no line), the counter, the
// progress bar, the status line and the two buttons.
struct ProcessingWidgets {
  std::array<std::string, STEP_COUNT> step_circle, step_title;
  std::array<std::optional<std::string>, STEP_COUNT> step_line;
  std::string step_counter, progress, status_dot, status_lbl, prev_btn, next_btn;
};

// What the buttons run beyond the back button's step back.
struct ProcessingActions {
  std::function<void()> run_step, export_fix, reset_wizard;
};

class ProcessingCard {
 public:
  // Builds the card in `parent` and draws the wizard of `state`; the
  // status bar is `frame`'s, the posted status changes go through `link`.
  // Throws tk::TclError.
  ProcessingCard(tk::Interp& interp, std::string root, const std::string& parent, AppState& state,
                 MainFrame& frame, AppLink link, ProcessingActions actions);
  ProcessingCard(const ProcessingCard&) = delete;
  ProcessingCard& operator=(const ProcessingCard&) = delete;

  // Redraws the timeline, the counter and both buttons from the state.
  void refresh_wizard();
  // Step `i` of the timeline in `look`.
  void give_look(int i, StepLook look);
  // Step `idx` ended well; the status bar in `bar_state` (see bar_look):
  // "step_done", or for a fix "fixed" until its copy is exported.
  void on_step_done(int idx, StepMode mode, std::string_view bar_state = "step_done");
  // Step `idx` failed with the error text `err`: the failed look, the status
  // texts and the error box (which this waits for). A failed fix names the
  // fix error log `fix_log` when its attempts were written there.
  void on_step_error(int idx, StepMode mode, const std::string& err,
                     const std::optional<std::string>& fix_log = std::nullopt);
  // The back button.
  void go_prev();
  // An input on the file card changed: the wizard follows (see
  // follow_input_change), with the status line and the idle bar when it
  // dropped something.
  void follow_inputs(InputChange change);
  // "再处理一篇" after the state was reset: the start status, the idle bar,
  // the wizard redrawn.
  void restart();
  // The running look (progress bar moving, both buttons disabled) or the
  // idle look (the buttons as the wizard's position gives them).
  void show_running(bool running);
  // The status line's text and colour, now.
  void show_status(const std::string& text, std::string_view colour);
  // Any thread: the status line's text and colour, posted to the window
  // thread; they change after the current handler has returned.
  void set_status(std::string text, std::string_view colour);

  const ProcessingWidgets& widgets() const noexcept { return widgets_; }
  // The Tk variable that the status line shows.
  const std::string& status_var() const noexcept { return status_var_; }

 private:
  // The parts of the card, from the top.
  void build_timeline(const std::string& card);
  void build_step_row(const std::string& timeline, int i);
  void build_status_row(const std::string& card);
  void build_buttons(const std::string& card);
  // The Tk command that runs `command` (registered once, with the card).
  const std::string& command_name(Command command) const;

  tk::Interp& interp_;
  std::string root_;
  AppState& state_;
  MainFrame& frame_;
  AppLink link_;
  ProcessingActions actions_;
  std::string status_var_;
  ProcessingWidgets widgets_;
  std::map<Command, std::string> commands_;
};

}  // namespace dvn::gui
