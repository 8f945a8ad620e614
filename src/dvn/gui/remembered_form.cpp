// The main window's side of the remembered manual form: saving, loading and
// deleting it in the home folder, and the restore at start.
#include <exception>

#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/profile_edits.hpp"

namespace dvn::gui {

std::filesystem::path App::manual_config_path() const {
  return gui::manual_config_path(home_dir());
}

void App::save_manual_config(const ManualFormValues& values) {
  try {
    gui::save_manual_config(manual_config_path(), values);
  } catch (const std::exception& e) {
    debug(std::string("[手动配置保存失败] ") + e.what());
  }
}

std::optional<base::Json> App::load_manual_config() const {
  try {
    return gui::load_manual_config(manual_config_path());
  } catch (...) {
    return std::nullopt;
  }
}

void App::delete_manual_config() {
  try {
    gui::delete_manual_config(manual_config_path());
  } catch (...) {
    // Left in place: restored again at the next start.
  }
}

void App::restore_manual_config() {
  const std::optional<base::Json> content = load_manual_config();
  if (!content) return;
  std::optional<ManualFormValues> values = remembered_values(*content);
  if (!values) return;
  state.manual_form_values = std::move(*values);
  state.manual_remember = true;
  state.input_mode = MODE_MANUAL;
  set_input_mode();
  const base::Json profile = build_manual_profile(state.manual_form_values);
  try {
    const std::filesystem::path path = base::private_temp_dir() / MANUAL_AUTOLOAD_FILE;
    write_profile_file(path, profile);
    state.manual_profile_path = base::path_utf8(path);
    state.manual_filled = true;
    state.profile_path = base::path_utf8(path);
    state.profile_confirmed = true;
  } catch (const std::exception& e) {
    debug(std::string("[手动配置自动载入失败] ") + e.what());
  }
  update_profile_box();
  refresh_manual_status();
  refresh_wizard();
}

}  // namespace dvn::gui
