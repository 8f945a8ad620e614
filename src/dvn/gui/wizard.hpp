// The three-step wizard of the main window as a plain model: its steps, the
// position (step, phase of the third step, failed mark), and for every
// position the look of each step in the timeline, the counter, the texts,
// commands and states of the back and next buttons, and the status bar.
// The window draws what this gives (processing_wizard.cpp); nothing here touches
// Tk, so tests drive every position without a display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/app_state.hpp"

namespace dvn::gui {

struct StepDef {
  StepMode mode;
  std::string_view title;
  std::string_view desc;  // shown under the title in the timeline
};

inline constexpr int STEP_COUNT = 3;
inline constexpr std::array<StepDef, STEP_COUNT> STEP_DEFS = {{
    {StepMode::profile, "提取学校模板要求", "识别字号、页边距与格式规范"},
    {StepMode::check, "论文格式检查", "快速定位格式问题与待修正项"},
    {StepMode::fix, "一键格式修正", "确认后生成符合规范的论文文件"},
}};

// "profile", "check", "fix".
std::string_view mode_name(StepMode mode) noexcept;

// ---- The timeline -------------------------------------------------------

enum class StepLook { done, failed, current, pending };

struct StepLookStyle {
  std::string_view circle_bg, circle_fg, circle_border;
  std::string_view mark;  // the circle's text; empty: the step number
  std::string_view title_fg, line_bg;
};

// The colours and mark of each look.
const StepLookStyle& look_style(StepLook look) noexcept;

// The look of step `i` (0 to 2), the first that holds: done (before the
// current step, or the last step once fixed or saved), failed (the current
// step after a failed run), current, pending.
StepLook step_look(const AppState& state, int i) noexcept;

// The circle's text of step `i` in `look`: "✔", "✕" or the step number.
std::string circle_text(StepLook look, int i);

// "1 / 3" ... "3 / 3".
std::string counter_text(const AppState& state);

// ---- The buttons --------------------------------------------------------

// What a button runs; `unchanged` leaves the command it had.
enum class Command { run_step, go_prev, export_fix, reset_wizard, unchanged };

struct ButtonSpec {
  std::string_view text;
  Command command;
  bool enabled;
};

struct ButtonRow {
  ButtonSpec next, back;
};

// The next button's text at step 1, by the source of the requirements:
// manual mode "① 使用手动格式" (form filled) or "① 填写格式要求"; otherwise
// "① 提取模板要求" with a template path that is not blank, else
// "① 按通用规范继续".
std::string_view step1_next_text(const AppState& state);

// Both buttons for the position of `state`; a button that is "disabled
// while running" follows `state.running`.
ButtonRow button_row(const AppState& state);

// Everything the wizard's widgets show.
struct WizardDrawing {
  std::array<StepLook, STEP_COUNT> looks;
  std::string counter;
  ButtonRow buttons;
};
WizardDrawing draw_wizard(const AppState& state);

// ---- The status bar ----------------------------------------------------

struct BarLook {
  std::string left, right;
  std::string_view colour;  // of the left text and the dot
};

// The bar of the state "idle", "running" (with `hint` on the right, or
// "正在处理" without one), "done" (the corrected thesis saved), "step_done"
// (step 1 or 2 done), "fixed" (a corrected copy not exported
// yet), "unsaved" (a check whose report was not saved) or "error"; any
// other name shows the idle texts in MUTED.
BarLook bar_look(std::string_view bar_state, std::optional<std::string_view> hint = std::nullopt);

// ---- Transitions --------------------------------------------------------

struct StatusLine {
  std::string_view text, colour;
};

// The status line of a fresh or stepped-back wizard.
inline constexpr std::string_view STATUS_START = "请按步骤操作";

// Step `idx` ended well: the fix step becomes "fixed" (the wizard stays on
// the third step), any other moves on to step idx + 1. Returns the status
// line to show.
StatusLine finish_step(AppState& state, int idx, StepMode mode);

// The current step failed: marked failed; a failed fix returns to "idle".
StatusLine fail_step(AppState& state, StepMode mode);

// The back button: nothing while running or on step 1 (nullopt); on the
// third step with a corrected copy (fixed or saved) back to "idle" on the
// same step; otherwise one step back, with the failed mark and the
// abandonment of the profile cleared. The corrected copy, the confirmation
// and the chosen files stay.
std::optional<StatusLine> step_back(AppState& state);

// What the student changed on the file card.
enum class InputChange {
  thesis,        // another thesis: its check and fix are no longer its own
  requirements,  // another template, input mode or form, or the profile dropped
};

// A changed input: the results that came from the old one go (the corrected
// copy and its failed or done marks) and the wizard moves back to the first
// step the change affects: step 2 for a thesis, step 1 for the requirements
// (the caller drops or replaces the profile and its flags).
// Returns the status line that says so; none when there was nothing to drop
// (the wizard was not past that step).
std::optional<StatusLine> follow_input_change(AppState& state, InputChange change);

// "再处理一篇": back to step 1 with every choice and result cleared; the
// input mode and the manual form's values and remember choice stay.
void reset_choices(AppState& state);

// The error box of a failed step: "处理出错" with the error text alone for
// the profile and check steps; "一键修正失败" for the fix, ending with the
// help hint, which names the fix error log `log_path` when the fix's
// attempts were written there (none: they were not, or the fix never ran).
struct MessageText {
  std::string title, message;
};
MessageText step_error_box(StepMode mode, std::string_view err,
                           const std::optional<std::string>& log_path);

}  // namespace dvn::gui
