// The profile gate's host for a step of the main window: the engines of the
// step, and the window through a link that stays safe when the window goes
// away during the step. Used on the step's worker thread; the engines must
// outlive the host.
#pragma once

#include "dvn/gui/app_link.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/step_engines.hpp"

namespace dvn::gui {

class AppProfileHost : public ProfileHost {
 public:
  AppProfileHost(AppLink window, StepEngines& engines);

  engine::NormalizedInput normalize_input(const std::filesystem::path& path) override;
  std::string build_profile(const std::filesystem::path& docx,
                            const std::filesystem::path& out_json) override;
  void debug(std::string line) override;
  void profile_changed(const ProfileState& state) override;
  ConfirmAnswer ask_profile_confirm(const base::Json& profile) override;

 private:
  AppLink window_;
  StepEngines& engines_;
};

}  // namespace dvn::gui
