// The steps of the main window's wizard: the start of a step on the window
// thread, its worker (step_work.hpp), the end of the step back on the
// window thread, the check report's saving and the export of the corrected
// thesis, with their result dialogs. Window thread only, except where a
// method says otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dvn/gui/app_link.hpp"
#include "dvn/gui/app_services.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/file_card.hpp"
#include "dvn/gui/message_dialog.hpp"
#include "dvn/gui/processing_card.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/step_work.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The profile fields of the window's state, for a step.
ProfileState profile_state(const AppState& state);

// The controllers that a step changes the looks of, and the dialog that
// shows its results.
struct StepViews {
  ProcessingCard& card;
  FileCard& file_card;
  MainFrame& frame;
  MessageDialog& messages;
};

class StepRunner {
 public:
  // The engines, choosers and opener are `services`', read at each use;
  // the worker reaches the window through `link`.
  StepRunner(tk::Interp& interp, std::string root, AppState& state, const AppServices& services,
             StepViews views, AppLink link);
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;

  // The next button at steps 1 to 3 before the fix: with the thesis chosen
  // (and at step 1 in manual mode the form filled) and no step running,
  // copies what the step needs and starts its worker; otherwise the box
  // that says why not.
  void run_step();
  // The end of a step, after its conversion folders are gone: no longer
  // running, the idle look, then the outcome (the wizard moves on, the
  // check report is saved, or the error box).
  void end_step(StepOutcome outcome);
  // Asks where the check report of `outcome` goes (never over its thesis or
  // template) and writes it there, then moves the wizard on, saved or not;
  // the result dialog once it was saved.
  void save_check_report(const StepOutcome& outcome);
  // The result dialog of a saved check report at `out_md`.
  void show_check_done(const std::string& out_md);
  // The next button once the fix is done: asks where the corrected thesis
  // goes (never over the thesis or template that the fix came from), copies
  // it and its reports there (asking once before replacing a report),
  // removes the temporary folder and shows what was saved.
  void export_fix();
  // The result dialog of an export: the corrected thesis `dst`, its check
  // report `chk` and change report `rep` (none: not made, or `kept`: an
  // existing file of that name was kept).
  void show_fix_done(const std::string& dst, const std::optional<std::string>& chk,
                     const std::optional<std::string>& rep, bool chk_kept = false,
                     bool rep_kept = false);
  // Opens the folder that holds `path` in the file manager through the
  // opener; nothing when it is not a folder or cannot be opened.
  void open_folder(const std::string& path);
  // The running look (progress bar moving, both wizard buttons and every
  // control that changes an input disabled) or the idle look, now.
  void show_running(bool running);

 private:
  // The save-file dialog of `request`, asked again while the chosen path,
  // or one of the paths that `also` gives for it, is one of `sources`.
  std::optional<std::string> ask_save_target(
      const SaveRequest& request, const std::vector<std::string>& sources,
      const std::function<std::vector<std::string>(const std::string&)>& also);

  tk::Interp& interp_;
  std::string root_;
  AppState& state_;
  const AppServices& services_;
  StepViews views_;
  AppLink link_;
};

}  // namespace dvn::gui
