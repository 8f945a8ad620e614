// The left-hand card "文件选择" of the main window: the thesis and template
// rows with their choosers, the choice of format source, the manual-form
// button, the priority note, the two summary lines and the loaded-profile
// strip. It reads and writes the window's state (app_state.hpp). Window
// thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/gui/app_services.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/wizard.hpp"

namespace dvn::gui {

// The start texts of the card's labels, shown in MUTED until a file is
// chosen, and again after "再处理一篇".
inline constexpr std::string_view THESIS_NAME_START = "Word 文档 .docx / .doc / .wps";
inline constexpr std::string_view TEMPLATE_NAME_START = "用于按学校要求检查 / 修正，更贴合要求";
inline constexpr std::string_view FILE_DOT_START = "○";
inline constexpr std::string_view THESIS_LBL_START = "未选择论文";
inline constexpr std::string_view TPL_LBL_START = "模板未选（可选）";

// The paths of the card's widgets that its behaviour reconfigures.
struct FileCardWidgets {
  // The labels that "再处理一篇" restores.
  std::string thesis_name, template_name, thesis_dot, thesis_lbl, tpl_dot, tpl_lbl;
  // The rows that the input mode shows and hides: the format source, the
  // template row, the priority note and the loaded-profile strip, with the
  // Tk variable of the strip's text.
  std::string mode_frame, template_box, tpl_info, profile_box, profile_info_var;
  // The manual-form frame, its button and its status label.
  std::string manual_frame, manual_btn, manual_status;
  // Every control that changes an input: both choosers, both radio
  // buttons, the strip's "清除" and the manual-form button.
  std::vector<std::string> inputs;
};

// What the card asks of the rest of the window.
struct FileCardActions {
  std::function<void()> choices_changed;            // the wizard is to be redrawn
  std::function<void(InputChange)> inputs_changed;  // the wizard is to follow an input
  std::function<void()> open_manual_form;           // the manual-form button
};

class FileCard {
 public:
  // Builds the card in `parent`; the choosers are `services.dialogs`, read
  // at each use. Throws tk::TclError.
  FileCard(tk::Interp& interp, std::string root, const std::string& parent, AppState& state,
           const AppServices& services, FileCardActions actions);
  FileCard(const FileCard&) = delete;
  FileCard& operator=(const FileCard&) = delete;

  // The choosers of the thesis and of the template: a chosen file is shown
  // in its row and summary line, and the wizard follows it (a new thesis
  // takes it back to step 2; a new template drops the profile and both of
  // its flags and takes it back to step 1). Cancelling changes nothing;
  // while a step runs they do nothing.
  void pick_input();
  void pick_template();
  // "清除": drops the profile in use (the template, the manual form and the
  // flags stay), hides the strip and takes the wizard back to step 1.
  void clear_profile();
  // The "格式来源" radio buttons: another mode drops the profile in use
  // (and, to template mode, the manual form's) and takes the wizard back to
  // step 1; template mode chosen again drops the profile too. While a step
  // runs the buttons go back to the mode in force.
  void choose_input_mode();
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
  // The narrower spacing of a short window between the summary lines and
  // inside the priority note; else the spacing as built.
  void set_compact(bool compact);
  // "再处理一篇" after the state was reset: the input mode applied, the
  // labels' start texts back, the strip redrawn.
  void restart();
  // Every control that changes an input takes clicks or not (while a step
  // runs).
  void enable_inputs(bool enabled);
  // The manual-form button's action: the manual form.
  void open_manual_form() { actions_.open_manual_form(); }

  const FileCardWidgets& widgets() const noexcept { return widgets_; }
  // The Tk variable of the "格式来源" radio buttons.
  const std::string& input_mode_var() const noexcept { return input_mode_var_; }

 private:
  // The parts of the card, from the top.
  void build_mode_row(const std::string& card);
  void build_manual_frame(const std::string& card);
  void build_profile_strip(const std::string& card);
  // Drops the profile in use and its flags, hides the strip, and has the
  // wizard follow.
  void drop_profile();
  // The Tk command of a button of the card that runs `method`.
  std::string command(const std::string& card, void (FileCard::*method)());

  tk::Interp& interp_;
  std::string root_;
  AppState& state_;
  const AppServices& services_;
  FileCardActions actions_;
  std::string input_mode_var_;
  FileCardWidgets widgets_;
};

}  // namespace dvn::gui
