// The main window's side of the profile gate: what a step's worker asks of
// the window, carried to the window thread.
#include "dvn/gui/app_profile_host.hpp"

namespace dvn::gui {

AppProfileHost::AppProfileHost(AppLink window, StepEngines& engines)
    : window_(std::move(window)), engines_(engines) {}

engine::NormalizedInput AppProfileHost::normalize_input(const std::filesystem::path& path) {
  return engines_.normalize_input(path);
}

std::string AppProfileHost::build_profile(const std::filesystem::path& docx,
                                          const std::filesystem::path& out_json) {
  return engines_.build_profile(docx, out_json);
}

void AppProfileHost::debug(std::string line) { window_.debug(std::move(line)); }

void AppProfileHost::profile_changed(const ProfileState& state) {
  window_.post_profile_state(state);
}

ConfirmAnswer AppProfileHost::ask_profile_confirm(const base::Json& profile) {
  return window_.ask_profile_confirm(profile);
}

}  // namespace dvn::gui
