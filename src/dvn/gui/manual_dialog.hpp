// The manual format form: a modal window that lays out the rows of the
// form table (manual_form.hpp) by their kind in a scrolling grid, hides the
// reference rows while the reference default box is ticked, and hands back
// what was entered; the manual-form button that turns a confirmed form into
// the current profile; and the form remembered in the home folder. Window
// thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/gui/app_link.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/file_card.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/grab_stack.hpp"
#include "dvn/gui/manual_form.hpp"
#include "dvn/gui/processing_card.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

class ManualFormWindow {
 public:
  // The form's profile becomes the state's; the file card and the wizard
  // of `card` are redrawn after it, the later redraws posted through `link`.
  ManualFormWindow(tk::Interp& interp, const Fonts& fonts, std::string root, AppState& state,
                   GrabStack& grabs, AppLink link, FileCard& file_card, ProcessingCard& card);
  ManualFormWindow(const ManualFormWindow&) = delete;
  ManualFormWindow& operator=(const ManualFormWindow&) = delete;

  // Opens the form, prefilled from the ManualFormValues `init` (anything
  // else counts as the empty map) with "Times New Roman" as the global
  // English font when `init` gives no text there, and waits until the form
  // has closed; the main window takes no input meanwhile. Returns (true,
  // the values with "_remember" set to the remember box, true or false)
  // after "确定，使用此格式"; (false, the empty map) after "取消" or a close
  // from the title bar. Throws tk::TclError when the window cannot be built.
  std::pair<bool, ManualFormValues> ask(const base::Json& init);
  // The manual-form button: opens the form with the last confirmed values
  // and, once confirmed, keeps them (and the remember choice), writes or
  // deletes the remembered form, writes the form's profile to the private
  // temporary folder and makes it the current, confirmed profile; the
  // strip, the wizard and the manual-form status follow after the handler.
  // A profile that cannot be written leaves the form's filled state as it
  // was and shows the error box "构建失败". Cancelling changes nothing.
  void open();
  // At start: a remembered form puts the window in manual mode with its
  // values, its profile written to MANUAL_AUTOLOAD_FILE in the private
  // temporary folder and current and confirmed (when that file cannot be
  // written: the debug line "[手动配置自动载入失败] ", the form not filled);
  // then the strip, the manual-form status and the wizard are redrawn.
  // Without one (or with one that cannot be read) nothing changes.
  void restore();

 private:
  // One input row's control: its form key, its Tk variable and whether it
  // is a tick box.
  struct Control {
    std::string key, var;
    bool tick;
    std::string widget;  // the control itself
  };
  // The outcome of one form, filled by the confirm button; a cancel or a
  // close from the title bar leaves it as made.
  struct Outcome {
    bool ok = false;
    ManualFormValues values = base::Json::object();
  };
  // What the rows of one form made: their controls, and the widgets of the
  // rows that the reference default box hides.
  struct FormRows {
    std::vector<Control> controls;
    std::vector<std::string> ref_detail;
  };

  // The parts of the form window `win`: the scrolling body (its canvas and
  // the form frame in it), the rows, one section or input row, the
  // reference default box's effect, the bottom bar, the placement.
  std::pair<std::string, std::string> build_body(const std::string& win);
  FormRows build_rows(const std::string& form, const base::Json& init, const std::string& var_stem);
  std::vector<std::string> build_section(const std::string& form, const FormRow& row, int r);
  std::vector<std::string> build_input(const std::string& form, const FormRow& row, int r,
                                       const base::Json& init, const std::string& var_stem,
                                       std::vector<Control>& controls);
  void bind_ref_default(const std::string& win, const std::string& form,
                        const std::string& var_stem, const FormRows& rows);
  void build_bar(const std::string& win, const std::string& bar,
                 const std::vector<Control>& controls, const std::string& remember_var,
                 const std::shared_ptr<Outcome>& result);
  void place(const std::string& win, const std::string& form);

  // The remembered form (remembered_form.cpp): its path in the home folder
  // (throws std::runtime_error when there is no home folder); remembering
  // `values` (a failure becomes the debug line "[手动配置保存失败] " with its
  // reason); its content, or nullopt when none can be read; forgetting it
  // (failures ignored).
  std::filesystem::path config_path() const;
  void save_config(const ManualFormValues& values);
  std::optional<base::Json> load_config() const;
  void delete_config();

  tk::Interp& interp_;
  const Fonts& fonts_;
  std::string root_;
  AppState& state_;
  GrabStack& grabs_;
  AppLink link_;
  FileCard& file_card_;
  ProcessingCard& card_;
};

}  // namespace dvn::gui
