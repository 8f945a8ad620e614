#include "dvn/gui/step_engines.hpp"

#include <iostream>

#include "dvn/engine/office.hpp"
#include "dvn/engine/steps.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

class EngineLayerSteps : public StepEngines {
 public:
  EngineLayerSteps()
      : inputs_(engine::conversion_settings_from_environment(),
                engine::platform_office_automation()) {}

  engine::NormalizedInput normalize_input(const fs::path& path) override {
    return inputs_.normalize_input(path);
  }
  void cleanup_conv_dirs() noexcept override { inputs_.cleanup_conv_dirs(); }
  void close_conv_dirs() noexcept override { inputs_.close_conv_dirs(); }
  std::string build_profile(const fs::path& docx, const fs::path& out_json) override {
    return engine::extract_profile(docx, out_json);
  }
  engine::CheckReport run_check(const fs::path& docx, const fs::path& profile) override {
    return engine::check_thesis(docx, profile);
  }
  engine::FixStepResult run_fix_step(const fs::path& src, const fs::path& profile,
                                     const engine::FixStepFiles& files) override {
    return engine::run_fix_step(src, profile, files, std::cerr);
  }

 private:
  engine::InputNormalizer inputs_;
};

}  // namespace

std::shared_ptr<StepEngines> engine_layer_steps() { return std::make_shared<EngineLayerSteps>(); }

}  // namespace dvn::gui
