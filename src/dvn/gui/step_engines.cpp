/*
 * Runs the steps on the engine layer and carries the thesis opened by a check over to the next
 * fix. run_check stores what it read in a single slot; run_fix_step empties that slot and passes
 * the content on, or passes nothing when no check filled it. The mutex guards the slot, not the
 * engine calls.
 */
#include "dvn/gui/step_engines.hpp"

#include <iostream>
#include <mutex>
#include <optional>
#include <utility>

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
  // The thesis that the check read is kept for the fix that follows, which
  // takes it when the file still holds what was read.
  engine::CheckReport run_check(const fs::path& docx, const fs::path& profile) override {
    // Drops what an earlier check kept before this one opens its file, so that a check that throws
    // leaves no old thesis for a fix.
    take_read();
    engine::OpenedThesis read(docx);
    engine::CheckReport report = engine::check_thesis(read, profile);
    const std::lock_guard lock(mutex_);
    read_ = std::move(read);
    return report;
  }
  engine::FixStepResult run_fix_step(const fs::path& src, const fs::path& profile,
                                     const engine::FixStepFiles& files) override {
    return engine::run_fix_step(src, take_read(), profile, files, std::cerr);
  }

 private:
  std::optional<engine::OpenedThesis> take_read() {
    const std::lock_guard lock(mutex_);
    // Moving out of an optional would leave it engaged with a moved-from value; the exchange
    // empties it, so a second fix gets nothing.
    return std::exchange(read_, std::nullopt);
  }

  engine::InputNormalizer inputs_;
  std::mutex mutex_;
  std::optional<engine::OpenedThesis> read_;
};

}  // namespace

std::shared_ptr<StepEngines> engine_layer_steps() { return std::make_shared<EngineLayerSteps>(); }

}  // namespace dvn::gui
