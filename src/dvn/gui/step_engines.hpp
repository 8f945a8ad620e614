// The engines that a step of the main window runs, behind one interface, so
// that tests can put engines of their own in place (ones that wait on the
// test, or fail). A step uses them on its worker thread, one step at a
// time; nothing here touches the window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "dvn/engine/input.hpp"
#include "dvn/engine/steps.hpp"

namespace dvn::gui {

class StepEngines {
 public:
  virtual ~StepEngines() = default;

  // The .docx to process for the thesis or template `path`; a legacy file
  // is converted into a folder that cleanup_conv_dirs() removes. Throws as
  // engine::InputNormalizer::normalize_input does.
  virtual engine::NormalizedInput normalize_input(const std::filesystem::path& path) = 0;
  // Removes the conversion folders made since the last call. Never throws.
  virtual void cleanup_conv_dirs() noexcept = 0;
  // From any thread, when the program leaves: removes the conversion
  // folders, and no step makes one afterwards. Never throws.
  virtual void close_conv_dirs() noexcept { cleanup_conv_dirs(); }
  // The profile extraction of the template `docx` into `out_json`; returns
  // what it printed. Throws as engine::extract_profile does.
  virtual std::string build_profile(const std::filesystem::path& docx,
                                    const std::filesystem::path& out_json) = 0;
  // The diagnosis of `docx` after the profile `profile` (empty: the general
  // rules); returns the report. Throws as engine::check_thesis does.
  virtual engine::CheckReport run_check(const std::filesystem::path& docx,
                                        const std::filesystem::path& profile) = 0;
  // The fix step of `src` after `profile` (empty: the general rules) into
  // `files`: the corrected copy with Word comments, its references re-set,
  // its change report and its check report. Throws as
  // engine::run_fix_step does (engine::AttemptsFailed when the fix failed).
  virtual engine::FixStepResult run_fix_step(const std::filesystem::path& src,
                                             const std::filesystem::path& profile,
                                             const engine::FixStepFiles& files) = 0;
};

// The engine layer of the program: legacy files converted as the
// environment allows, the engines' notices on standard error.
std::shared_ptr<StepEngines> engine_layer_steps();

}  // namespace dvn::gui
