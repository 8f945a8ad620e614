// The profile gate's host for a step of the main window: the engine layer
// through the step's input normaliser, and the window through the App's
// thread-safe calls. Used on the step's worker thread; the App, the
// normaliser and the stream must outlive it.
#pragma once

#include <ostream>

#include "dvn/engine/input.hpp"
#include "dvn/gui/profile_gate.hpp"

namespace dvn::gui {

class App;

class AppProfileHost : public ProfileHost {
 public:
  // `inputs` converts legacy templates into the step's folders;
  // `diagnostics` takes the engines' notices.
  AppProfileHost(App& app, engine::InputNormalizer& inputs, std::ostream& diagnostics);

  engine::NormalizedInput normalize_input(const std::filesystem::path& path) override;
  std::string build_profile(const std::filesystem::path& docx,
                            const std::filesystem::path& out_json) override;
  void debug(std::string line) override;
  void profile_changed(const ProfileState& state) override;
  ConfirmAnswer ask_profile_confirm(const base::Json& profile) override;

 private:
  App& app_;
  engine::InputNormalizer& inputs_;
  std::ostream& diagnostics_;
};

}  // namespace dvn::gui
