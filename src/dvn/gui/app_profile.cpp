// The main window's side of the profile gate: what a step's worker asks of
// the window, carried to the window thread.
#include "dvn/engine/engines.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/app_profile_host.hpp"

namespace dvn::gui {

ConfirmAnswer App::ask_profile_confirm(const base::Json& profile) {
  return interp_.dispatcher()->call_and_wait([self = self_, &profile] {
    App* app = self->load();
    if (app == nullptr) throw tk::WindowClosed();
    return app->profile_confirm_dialog(profile);
  });
}

ProfileState App::profile_state() const {
  return {state.template_path,    state.profile_path,        state.input_mode,
          state.manual_filled,    state.manual_profile_path, state.profile_confirmed,
          state.profile_abandoned};
}

void App::post_profile_state(const ProfileState& s) {
  interp_.dispatcher()->post([self = self_, path = s.profile_path, confirmed = s.profile_confirmed,
                              abandoned = s.profile_abandoned] {
    App* app = self->load();
    if (app == nullptr) return;
    app->state.profile_path = path;
    app->state.profile_confirmed = confirmed;
    app->state.profile_abandoned = abandoned;
    app->update_profile_box();
  });
}

void App::debug(std::string line) {
  interp_.dispatcher()->post([self = self_, line = std::move(line)] {
    App* app = self->load();
    if (app == nullptr) return;
    constexpr std::size_t kKept = 200;
    app->state.msgs.push_back(line);
    if (app->state.msgs.size() > kKept) app->state.msgs.erase(app->state.msgs.begin());
  });
}

AppProfileHost::AppProfileHost(App& app, engine::InputNormalizer& inputs, std::ostream& diagnostics)
    : app_(app), inputs_(inputs), diagnostics_(diagnostics) {}

engine::NormalizedInput AppProfileHost::normalize_input(const std::filesystem::path& path) {
  return inputs_.normalize_input(path);
}

std::string AppProfileHost::build_profile(const std::filesystem::path& docx,
                                          const std::filesystem::path& out_json) {
  return engine::run_build_profile(docx, out_json, diagnostics_);
}

void AppProfileHost::debug(std::string line) { app_.debug(std::move(line)); }

void AppProfileHost::profile_changed(const ProfileState& state) { app_.post_profile_state(state); }

ConfirmAnswer AppProfileHost::ask_profile_confirm(const base::Json& profile) {
  return app_.ask_profile_confirm(profile);
}

}  // namespace dvn::gui
