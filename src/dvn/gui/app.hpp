// The main window: the one window object of the program, built in the root
// window, with its three-step wizard.
//
// `state` holds every field that is not a widget (app_state.hpp); the wizard's
// rules are the plain model of wizard.hpp, which this class draws. Window
// thread only, except where a method says otherwise. The App must be
// destroyed before its interpreter; destroying it removes the widgets it
// built.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/gui/app_link.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/file_dialogs.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/manual_form.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/scaling.hpp"
#include "dvn/gui/shortcut.hpp"
#include "dvn/gui/step_engines.hpp"
#include "dvn/gui/step_work.hpp"
#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/wizard.hpp"

namespace dvn::gui {

// The window's title.
inline constexpr std::string_view APP_TITLE = "Dorvane · 桌面版";

// The start texts of the file card's labels, shown in MUTED until a file is
// chosen, and again after "再处理一篇".
inline constexpr std::string_view THESIS_NAME_START = "Word 文档 .docx / .doc / .wps";
inline constexpr std::string_view TEMPLATE_NAME_START = "用于按学校要求检查 / 修正，更贴合要求";
inline constexpr std::string_view FILE_DOT_START = "○";
inline constexpr std::string_view THESIS_LBL_START = "未选择论文";
inline constexpr std::string_view TPL_LBL_START = "模板未选（可选）";

// The paths of the widgets that the wizard and the later steps reconfigure.
struct MainWidgets {
  // The status bar at the foot of the window.
  std::string bar_dot, bar_left, bar_right;
  // The file selection card: the labels that "再处理一篇" restores.
  std::string thesis_name, template_name, thesis_dot, thesis_lbl, tpl_dot, tpl_lbl;
  // The rows that the input mode shows and hides: the format source, the
  // template row, the priority note and the loaded-profile strip, with the
  // Tk variable of the strip's text.
  std::string mode_frame, template_box, tpl_info, profile_box, profile_info_var;
  // The manual-form widgets; none until the file card makes them.
  std::optional<std::string> manual_frame, manual_btn, manual_status;
  // The processing card: one circle, title and line per step (the last
  // step has no line), the counter, the progress bar (hidden when idle), the
  // status line and the two buttons.
  std::array<std::string, STEP_COUNT> step_circle, step_title;
  std::array<std::optional<std::string>, STEP_COUNT> step_line;
  std::string step_counter, progress, status_dot, status_lbl, prev_btn, next_btn;
};

// One button of a message dialog: the key that the dialog returns for it,
// and its label. The key "ok" marks the confirming button.
struct ModalButton {
  std::string key, label;
};

class App {
 public:
  // Builds the main window in the root window `root` of `interp`, whose
  // named fonts `fonts` are made (and outlive the App): the title, the size
  // from the screen's (maximised on a large screen), the minimum size, the
  // font scaling with the width, the button styles, the frame with both cards
  // and the wizard at step 1, the status bar "idle"; then the remembered
  // manual form, and 800 ms later the first-run shortcut attempt. Throws
  // tk::TclError when a widget cannot be built.
  App(tk::Interp& interp, Fonts& fonts, std::string root = ".");
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  AppState state;
  MainWidgets widgets;

  // ---- The wizard (app_wizard.cpp) ----
  // Redraws the timeline, the counter and both buttons from the state.
  void refresh_wizard();
  // The status bar in the state "idle", "running" (with `hint`), "done" or
  // "error" (any other name: the idle texts in MUTED).
  void set_bar(std::string_view bar_state, std::optional<std::string_view> hint = std::nullopt);
  // Step `idx` ended well.
  void on_step_done(int idx, StepMode mode);
  // Step `idx` failed with the error text `err`: the failed look, the status
  // texts and the error box (which this waits for). A failed fix names the
  // fix error log `fix_log` when its attempts were written there.
  void on_step_error(int idx, StepMode mode, const std::string& err,
                     const std::optional<std::string>& fix_log = std::nullopt);
  // The back button.
  void go_prev();
  // "再处理一篇": back to step 1 with every choice cleared.
  void reset_wizard();

  // ---- The message dialog (modal.cpp) ----
  // Shows `text` under the title `title` with one button per entry of
  // `buttons`, from the left, and waits until the user presses one (its key
  // is returned) or closes the dialog through its title bar (nullopt). The
  // main window takes no input meanwhile; events and posted calls still run.
  std::optional<std::string> modal(std::string_view title, std::string_view text,
                                   const std::vector<ModalButton>& buttons);

  // A modal window of the App takes the input grab; when it closes, the grab
  // goes back to the modal window beneath it, if one is still open.
  void hold_grab(const std::string& window);
  void release_grab(const std::string& window);

  // ---- The inputs and the input mode (inputs.cpp) ----
  // The choosers of the thesis and of the template (through `dialogs`): a
  // chosen file is shown in its row and summary line; a new template also
  // clears both profile flags and redraws the wizard. Cancelling changes
  // nothing.
  void pick_input();
  void pick_template();
  // "清除": drops the profile in use (the template, the manual form and the
  // flags stay) and hides the strip.
  void clear_profile();
  // Applies `state.input_mode` to the card (and to its radio buttons):
  // manual mode shows the manual-form frame in place of the template row
  // and clears nothing; any other mode shows the template row and the
  // priority note and clears the manual form's profile and the profile in
  // use. Then the manual-form button and the wizard are redrawn.
  void set_input_mode();
  // The manual-form button and its status label after `state.manual_filled`.
  void refresh_manual_status();
  // Shows the loaded-profile strip, with its text, while the profile path
  // names an existing file, below the manual-form frame or the template row
  // (whichever is packed), else below the format source; hides it otherwise.
  void update_profile_box();

  // The file choosers; tests put their own in place.
  std::unique_ptr<FileDialogs> dialogs;
  // The desktop of this system (the shortcut's folder and file) and what
  // starts the desktop's opener for links and folders; tests put their own
  // in place.
  std::unique_ptr<DesktopPlatform> desktop;
  Spawner spawner = spawn_opener;

  // ---- The profile confirmation (profile_confirm.cpp, app_profile.cpp) ----
  // Shows the confirmation window of the extracted `profile` (which it only
  // reads) and waits until it closes: confirmed, with the corrections of
  // the typed texts in field order (field_edits), or not (abandoned, closed
  // by its title bar), with none. Window thread. Throws tk::TclError when
  // the window cannot be built (nothing of it stays), tk::WindowClosed when
  // the main window went away while it was open.
  ConfirmAnswer profile_confirm_dialog(const base::Json& profile);
  // Any thread but the window thread: profile_confirm_dialog run on the
  // window thread, waited for. Throws what it throws, and tk::WindowClosed
  // when the program closes first.
  ConfirmAnswer ask_profile_confirm(const base::Json& profile);
  // Window thread: the profile fields of the state, for a step.
  ProfileState profile_state() const;
  // Any thread: posts profile_path and the two flags of `s` into the state
  // and redraws the loaded-profile strip.
  void post_profile_state(const ProfileState& s);
  // Any thread: posts `line` to the in-memory debug list, which keeps its
  // last 200 lines.
  void debug(std::string line);

  // ---- The steps (app_steps.cpp, app_export.cpp) ----
  // The engines that the steps run; tests put their own in place.
  std::shared_ptr<StepEngines> engines;
  // The next button at steps 1 to 3 before the fix: with the thesis chosen
  // (and at step 1 in manual mode the form filled) and no step running,
  // copies what the step needs and starts its worker; otherwise the box
  // that says why not.
  void run_step();
  // Window thread: the end of a step, after its conversion folders are
  // gone: no longer running, the idle look, then the outcome (the wizard
  // moves on, the check report is saved, or the error box).
  void end_step(StepOutcome outcome);
  // Window thread: asks where the check report of `outcome` goes (never
  // over its thesis or template) and writes it there, then moves the
  // wizard on, saved or not; the result dialog once it was saved.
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
  // Opens the folder that holds `path` in the file manager through
  // `spawner`; nothing when it is not a folder or cannot be opened.
  void open_folder(const std::string& path);
  // Any thread: the running look (progress bar moving, the next and the
  // manual-form buttons disabled) or the idle look, after the current
  // handler.
  void set_running(bool running);
  // Any thread: posts a new text and colour of the status line to the
  // window thread; it changes after the current handler has returned.
  void set_status(std::string text, std::string_view colour);
  // A handle on the window for a worker; safe after the App has gone.
  AppLink link() const;

  // ---- The desktop shortcut (app_desktop.cpp) ----
  // The first-run shortcut attempt on `desktop` (shortcut.hpp), silent.
  void maybe_auto_shortcut();
  // The top bar's link "桌面图标": makes the shortcut on `desktop`; unless
  // `silent`, says how it went in a message box over the root. True when
  // the shortcut was written.
  bool create_desktop_shortcut(bool silent = false);

  // ---- The Help and About windows (app_info_windows.cpp) ----
  // The top bar's links: each opens a further window (info_windows.hpp)
  // with the build's contact values, the QR-code image of the assets folder
  // when there is one, and `spawner` for the site link.
  void show_help();
  void show_about();

  // ---- The manual format form (manual_dialog.cpp) ----
  // Opens the manual format form, prefilled from the ManualFormValues
  // `init` (anything else counts as the empty map) with "Times New Roman"
  // as the global English font when `init` gives no text there, and waits
  // until the form has closed; the main window takes no input meanwhile.
  // Returns (true, the values with "_remember" set to the remember box, true
  // or false) after "确定，使用此格式"; (false, the empty map) after "取消"
  // or a close from the title bar. Throws tk::TclError when the window
  // cannot be built.
  std::pair<bool, ManualFormValues> manual_profile_dialog(const base::Json& init);
  // The manual-form button: opens the form with the last confirmed values
  // and, once confirmed, keeps them (and the remember choice), writes or
  // deletes the remembered form, writes the form's profile to the private
  // temporary folder and makes it the current, confirmed profile; the
  // strip, the wizard and the manual-form status follow after the handler.
  // A profile that cannot be written leaves the form's filled state as it
  // was and shows the error box "构建失败". Cancelling changes nothing.
  void open_manual_dialog();

  // ---- The remembered manual form (remembered_form.cpp) ----
  // The remembered form's path in the home folder; throws
  // std::runtime_error when there is no home folder.
  std::filesystem::path manual_config_path() const;
  // Remembers `values`; a failure becomes the debug line
  // "[手动配置保存失败] " with its reason.
  void save_manual_config(const ManualFormValues& values);
  // The remembered form's content, or nullopt when none can be read.
  std::optional<base::Json> load_manual_config() const;
  // Forgets the remembered form; failures are ignored.
  void delete_manual_config();
  // At start: a remembered form puts the window in manual mode with its
  // values, its profile written to MANUAL_AUTOLOAD_FILE in the private
  // temporary folder and current and confirmed (when that file cannot be
  // written: the debug line "[手动配置自动载入失败] ", the form not filled);
  // then the strip, the manual-form status and the wizard are redrawn.
  // Without one (or with one that cannot be read) nothing changes.
  void restore_manual_config();

  tk::Interp& interp() noexcept { return interp_; }
  Fonts& fonts() noexcept { return fonts_; }
  const std::string& root() const noexcept { return root_; }
  // The Tk variable that the status line shows.
  const std::string& status_var() const noexcept { return status_var_; }
  // The Tk variable of the "格式来源" radio buttons.
  const std::string& input_mode_var() const noexcept { return input_mode_var_; }

 private:
  // The frame (app_frame.cpp) and the cards (file_card.cpp, processing_card.cpp).
  void build_widgets();
  void build_left(const std::string& parent);
  void build_right(const std::string& parent);
  void build_timeline(const std::string& parent);
  void give_look(int i, StepLook look);
  void apply_running_look(bool running);
  // The save-file dialog of `request`, asked again while the chosen path,
  // or one of the paths that `also` gives for it, is one of `sources`.
  std::optional<std::string> ask_save_target(
      const SaveRequest& request, const std::vector<std::string>& sources,
      const std::function<std::vector<std::string>(const std::string&)>& also);
  // The Tk command that runs `command` (registered once, with the card).
  const std::string& command_name(Command command) const;

  tk::Interp& interp_;
  Fonts& fonts_;
  std::string root_;
  std::string status_var_;
  std::string input_mode_var_;
  WidthScaling scaling_;
  std::vector<std::string> built_;  // the widgets made in the root, to remove
  std::map<Command, std::string> commands_;
  std::vector<std::string> grabs_;  // the open modal windows, the top last
  std::uint64_t shortcut_timer_ = 0;
  // Posted calls hold a share of this: after the App has gone (it is then
  // null) they do nothing. Set once, so that any thread may copy it.
  const std::shared_ptr<std::atomic<App*>> self_;
};

}  // namespace dvn::gui
