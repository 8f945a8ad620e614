// The work of a wizard step on its worker thread, as plain code over the
// step's own copy of what it needs (StepContext): the worker never reads or
// writes the window's state; what it changes there reaches the window
// through the host (in order, on the window thread), and what the window
// does at the end travels back in the StepOutcome.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/app_state.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/step_engines.hpp"
#include "dvn/gui/wizard.hpp"

namespace dvn::gui {

// What the window thread copies for a step when it starts it.
struct StepContext {
  int idx = 0;
  StepMode mode = StepMode::profile;
  std::string thesis;                    // the thesis path, trimmed of blanks
  ProfileState profile;                  // the window's profile fields
  std::shared_ptr<StepEngines> engines;  // never null
};

// How a step ended, for the window thread.
struct StepOutcome {
  int idx = 0;
  StepMode mode = StepMode::profile;
  std::string thesis;                  // the thesis the step worked on
  std::string template_path;           // the template chosen when it started
  std::optional<std::string> error;    // the error's text when it failed
  std::optional<std::string> fix_log;  // a failed fix: the log its attempts were written to
  std::optional<MessageText> notice;   // an information box to show (profile step)
  engine::CheckReport check_report;    // the check step's report
  std::optional<FixOutput> fix;        // the fix step's temporary output
};

// The box of step 1 in manual mode while the manual form is not filled.
inline constexpr std::string_view MANUAL_UNFILLED_TITLE = "请先填写格式要求";
inline constexpr std::string_view MANUAL_UNFILLED_TEXT =
    "您选择了「手动填写格式」，但尚未填写格式要求。\n\n"
    "请点击「手动填写格式要求 ›」按钮，录入标题 / 正文 / 页边距等格式，再继续。";

// The status line of each mode while its step runs.
std::string_view running_status(StepMode mode) noexcept;

// Step 1: settles the profile of the later steps in `ctx.profile` (told to
// the host): the filled manual form's (confirmed), the template's extracted
// profile (unconfirmed; a debug line names it), or none for the general
// rules (confirmed). Returns the information box that the window shows:
// "无需提取学校要求" without a template, "请先填写格式要求" in manual mode
// with no form filled, none otherwise. Throws ProfileExtractionError when
// the template's extraction fails or gives no profile.
std::optional<MessageText> do_profile(StepContext& ctx, ProfileHost& host);

// Step 2: the diagnosis of the normalised thesis `docx` after `profile`
// (none: the general rules); the report also goes to the debug list.
// Throws what the engine throws.
engine::CheckReport do_check(StepContext& ctx, ProfileHost& host, const std::filesystem::path& docx,
                             const std::optional<std::string>& profile);

// The prefix of the fix's temporary folder.
inline constexpr std::string_view FIX_DIR_PREFIX = "dvn_fix_";

// Step 3: a new temporary folder (FIX_DIR_PREFIX, in the private temporary
// folder) that holds, named after the thesis as chosen (终稿.doc gives
// 终稿_...) what the engines' fix step (StepEngines::run_fix_step) writes:
// the corrected copy "_已修正.docx", the change report "_修改报告.docx" when
// the fix made it, and the check report of the corrected copy
// "_检查报告.docx" when that could be made; the step's notes, change list
// and check report go to the debug list. Returns
// them with the folder, which goes when the last copy of the output is
// dropped. Throws when the folder cannot be made or the fix fails (the
// folder is then gone).
FixOutput do_fix(StepContext& ctx, ProfileHost& host, const std::filesystem::path& docx,
                 const std::optional<std::string>& profile);

// The whole step: the body of `ctx.mode` (check and fix on the normalised
// thesis, after the confirmation gate, whose answer is the profile they
// use; a gate that gives none clears the profile in use), then the removal
// of the conversion folders. Any error ends the step with its text, also
// logged as "[错误] " plus the text; never throws.
StepOutcome run_step_work(StepContext& ctx, ProfileHost& host) noexcept;

}  // namespace dvn::gui
