// The main window's side of the remembered manual form: saving, loading and
// deleting it in the home folder, and the restore at start.
#include "dvn/gui/manual_dialog.hpp"

#include <exception>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/profile_edits.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {

std::filesystem::path ManualFormWindow::config_path() const {
  return gui::manual_config_path(home_dir());
}

// A failed save is logged and shown but not thrown, so the caller carries on with the values just
// entered.
void ManualFormWindow::save_config(const ManualFormValues& values) {
  try {
    gui::save_manual_config(config_path(), values);
  } catch (const std::exception& e) {
    link_.debug(std::string("[手动配置保存失败] ") + e.what());
    show_message(interp_, root_, MessageIcon::error, "未能记住手动配置",
                 base::user_error_text(e, base::path_utf8(config_path()),
                                       "\n\n本次填写的格式仍会使用，但下次启动时不会自动载入。" +
                                           std::string(base::DETAIL_BOX_MARK)));
  }
}

// An unreadable file counts the same as no remembered form, so it cannot stop the start.
std::optional<base::Json> ManualFormWindow::load_config() const {
  try {
    return gui::load_manual_config(config_path());
  } catch (...) {
    return std::nullopt;
  }
}

void ManualFormWindow::delete_config() {
  try {
    gui::delete_manual_config(config_path());
  } catch (...) {
    // Left in place: restored again at the next start.
  }
}

void ManualFormWindow::restore() {
  const std::optional<base::Json> content = load_config();
  if (!content) return;
  std::optional<ManualFormValues> values = remembered_values(*content);
  if (!values) return;
  // The values are moved into the shared state, so the profile below is built from state_ and not
  // from the local copy.
  state_.manual_form_values = std::move(*values);
  state_.manual_remember = true;
  state_.input_mode = MODE_MANUAL;
  file_card_.set_input_mode();
  const base::Json profile = build_manual_profile(state_.manual_form_values);
  try {
    // The restored profile goes through a temporary file because the state refers to it by path.
    // Both path fields get that same file.
    const std::filesystem::path path = base::private_temp_dir() / MANUAL_AUTOLOAD_FILE;
    // Written before the paths and flags are set: if the write throws, neither path names a file
    // that was not written, while the form values and the manual mode stay restored.
    write_profile_file(path, profile);
    state_.manual_profile_path = base::path_utf8(path);
    state_.manual_filled = true;
    state_.profile_path = base::path_utf8(path);
    state_.profile_confirmed = true;
  } catch (const std::exception& e) {
    link_.debug(std::string("[手动配置自动载入失败] ") + e.what());
  }
  // Reached after a failed write too, so that the window shows the mode and values already
  // restored.
  file_card_.update_profile_box();
  file_card_.refresh_manual_status();
  card_.refresh_wizard();
}

}  // namespace dvn::gui
