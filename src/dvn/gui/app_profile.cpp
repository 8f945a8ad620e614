// The main window's side of the profile gate: what a step's worker asks of
// the window, carried to the window thread.
#include "dvn/gui/app.hpp"
#include "dvn/gui/app_profile_host.hpp"

namespace dvn::gui {

// Blocks the calling thread until the window thread has closed the dialog, so it must not run on
// the window thread, which would wait for itself. Capturing the profile by reference holds because
// this call does not return before the lambda is finished with it.
ConfirmAnswer App::ask_profile_confirm(const base::Json& profile) {
  return link().call([&profile](App& app) { return app.profile_confirm_dialog(profile); });
}

// The values fill ProfileState by position, so their order here must follow the order of its
// members. These are plain reads without a lock; they belong on the window thread.
ProfileState App::profile_state() const {
  return {state.template_path,    state.profile_path,        state.input_mode,
          state.manual_filled,    state.manual_profile_path, state.profile_confirmed,
          state.profile_abandoned};
}

void App::post_profile_state(const ProfileState& s) { link().post_profile_state(s); }

void App::debug(std::string line) { link().debug(std::move(line)); }

// A link shares the dispatcher and self_ rather than holding the App itself, which is how it
// notices that the App has gone.
AppLink App::link() const { return AppLink(interp_.dispatcher(), self_); }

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
  return window_.call([&profile](App& app) { return app.profile_confirm_dialog(profile); });
}

}  // namespace dvn::gui
