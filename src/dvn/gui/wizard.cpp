/*
 * Derives what the wizard shows from an AppState, and changes that state when a step ends, fails,
 * is undone or loses its input. The drawing half only reads: draw_wizard gathers the looks, the
 * counter and the buttons from step_index, fix_phase, errored and running. The transition half
 * writes the position fields and hands back the status line to show. No index follows the third
 * step, so its completion lives in fix_phase, and code that asks for the position has to look at
 * both fields.
 */
#include "dvn/gui/wizard.hpp"

#include <algorithm>

#include "dvn/base/text.hpp"
#include "dvn/gui/contacts.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/version.hpp"

namespace dvn::gui {
namespace {

// The looks, in the order of StepLook.
constexpr StepLookStyle kLooks[] = {
    {"#ffffff", OKC, OKC, "✔", INK, OKC},                     // done
    {"#ffffff", ERRC, ERRC, "✕", INK, "#e3dccb"},             // failed
    {"#ffffff", ACCENT, ACCENT, "", INK, "#e3dccb"},          // current
    {"#ffffff", "#8b8378", "#c9c1ae", "", MUTED, "#e3dccb"},  // pending
};

bool is_last(int i) noexcept { return i == STEP_COUNT - 1; }

}  // namespace

std::string_view mode_name(StepMode mode) noexcept {
  switch (mode) {
    case StepMode::profile:
      return "profile";
    case StepMode::check:
      return "check";
    case StepMode::fix:
      return "fix";
  }
  return "";
}

// The enum value is used directly as the index into kLooks, so a look added to StepLook needs its
// row at the same place.
const StepLookStyle& look_style(StepLook look) noexcept { return kLooks[static_cast<int>(look)]; }

StepLook step_look(const AppState& state, int i) noexcept {
  // This test has to come before the one for the current step: with step_index 2 and the phase
  // fixed, step 2 is done although it is still the current one.
  if (i < state.step_index || (is_last(i) && state.fix_phase != FixPhase::idle))
    return StepLook::done;
  if (i == state.step_index) return state.errored ? StepLook::failed : StepLook::current;
  return StepLook::pending;
}

std::string circle_text(StepLook look, int i) {
  const std::string_view mark = look_style(look).mark;
  return mark.empty() ? std::to_string(i + 1) : std::string(mark);
}

std::string counter_text(const AppState& state) {
  // The index counts from zero, so 0 shows as "1 / 3"; the cap keeps the number from passing the
  // total.
  return std::to_string(std::min(state.step_index + 1, STEP_COUNT)) + " / " +
         std::to_string(STEP_COUNT);
}

std::string_view step1_next_text(const AppState& state) {
  // Manual mode is decided first, so a template path that is still set has no say in it.
  if (state.input_mode == MODE_MANUAL)
    return state.manual_filled ? "① 使用手动格式" : "① 填写格式要求";
  return base::is_blank(state.template_path) ? "① 按通用规范继续" : "① 提取模板要求";
}

ButtonRow button_row(const AppState& state) {
  const bool idle = !state.running;
  constexpr std::string_view back = "上一步";
  if (state.step_index <= 0) {
    // Back is shown but disabled here, in line with step_back, which returns nullopt on this step.
    return {{step1_next_text(state), Command::run_step, idle}, {back, Command::go_prev, false}};
  }
  if (state.step_index == 1) {
    return {{"② 开始检查", Command::run_step, idle}, {back, Command::go_prev, idle}};
  }
  switch (state.fix_phase) {
    case FixPhase::idle:
      return {{"一键修正", Command::run_step, idle}, {back, Command::go_prev, idle}};
    case FixPhase::fixed:
      return {{"保存修正后论文", Command::export_fix, idle}, {back, Command::go_prev, true}};
    case FixPhase::saved:
      break;
  }
  // Only the saved phase gets here. The next button is then a disabled label, and the back button
  // takes over the restart.
  return {{"完成", Command::unchanged, false}, {"再处理一篇", Command::reset_wizard, true}};
}

WizardDrawing draw_wizard(const AppState& state) {
  WizardDrawing drawing;
  for (int i = 0; i < STEP_COUNT; ++i)
    drawing.looks[static_cast<std::size_t>(i)] = step_look(state, i);
  drawing.counter = counter_text(state);
  drawing.buttons = button_row(state);
  return drawing;
}

BarLook bar_look(std::string_view bar_state, std::optional<std::string_view> hint) {
  if (bar_state == "running") {
    // An empty hint counts as none, so the right side is never blank while running.
    return {"处理中…", hint && !hint->empty() ? std::string(*hint) : "正在处理", RUN};
  }
  if (bar_state == "done") return {"已完成", "可再处理一篇", OKC};
  // Step 1 or 2 done: the wizard goes on.
  if (bar_state == "step_done") return {"已完成", "请继续下一步", OKC};
  // A step whose output is not yet where the student chose.
  if (bar_state == "fixed") return {"已修正", "待保存", OKC};
  if (bar_state == "unsaved") return {"已检查", "报告未保存", MUTED};
  if (bar_state == "error") return {"出错", "请重试或联系客服", ERRC};
  BarLook idle{"就绪 · Dorvane v" + std::string(APP_VERSION) + " · 本机处理",
               std::string(STATUS_START), OKC};
  if (bar_state != "idle") idle.colour = MUTED;
  return idle;
}

StatusLine finish_step(AppState& state, int idx, StepMode mode) {
  if (mode == StepMode::fix) {
    state.fix_phase = FixPhase::fixed;
    return {"修正完成，请点击「保存修正后论文」", OKC};
  }
  // Counts from the step that ran, not from state.step_index: idx 0 gives 1 and idx 1 gives 2, the
  // cap.
  state.step_index = std::min(idx + 1, STEP_COUNT - 1);
  return {"已完成", OKC};
}

StatusLine fail_step(AppState& state, StepMode mode) {
  state.errored = true;
  // Any other phase would make step_look report the last step as done before it looks at errored,
  // hiding the failed mark.
  if (mode == StepMode::fix) state.fix_phase = FixPhase::idle;
  return {"未能完成，请查看提示", ERRC};
}

std::optional<StatusLine> step_back(AppState& state) {
  if (state.running || state.step_index <= 0) return std::nullopt;
  if (state.step_index == STEP_COUNT - 1 && state.fix_phase != FixPhase::idle) {
    state.fix_phase = FixPhase::idle;
    state.errored = false;
  } else {
    state.step_index -= 1;
    state.errored = false;
    state.profile_abandoned = false;
  }
  return StatusLine{STATUS_START, MUTED};
}

std::optional<StatusLine> follow_input_change(AppState& state, InputChange change) {
  // The index of the earliest step whose result depends on the input: a new thesis leaves the
  // requirements of step 0 valid.
  const int first = change == InputChange::thesis ? 1 : 0;
  // Worked out before the resets below, which erase what it looks at.
  const bool past =
      state.step_index > first || state.fix_phase != FixPhase::idle || state.fix_out.has_value();
  // A failed mark of the step that the change reaches belonged to the old input.
  if (state.step_index >= first) state.errored = false;
  state.fix_out.reset();
  state.fix_saved.clear();
  state.fix_phase = FixPhase::idle;
  if (!past) return std::nullopt;
  // Only ever moves back: a new thesis takes index 2 to 1 but leaves index 0 alone.
  state.step_index = std::min(state.step_index, first);
  if (change == InputChange::thesis) return StatusLine{"论文已更换，请重新检查", MUTED};
  return StatusLine{"格式要求已更改，请从第①步重新开始", MUTED};
}

void reset_choices(AppState& state) {
  state.step_index = 0;
  state.errored = false;
  state.profile_confirmed = false;
  state.profile_abandoned = false;
  state.check_report_saved.reset();
  state.fix_saved.clear();
  state.fix_out.reset();
  state.fix_phase = FixPhase::idle;
  state.thesis_path.clear();
  state.template_path.clear();
  state.profile_path.clear();
  state.manual_filled = false;
  state.manual_profile_path.clear();
}

MessageText step_error_box(StepMode mode, std::string_view err,
                           const std::optional<std::string>& log_path) {
  if (mode != StepMode::fix) return {"处理出错", std::string(err)};
  std::string text = "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\n" + std::string(err);
  if (log_path) {
    text += "\n\n完整报错已记录到：\n" + *log_path +
            "\n\n请把这段信息与该日志文件发给客服，以便定位原因。";
  } else {
    text += "\n\n请把这段信息发给客服，以便定位原因。";
  }
  return {"一键修正失败", text + HELP_HINT};
}

}  // namespace dvn::gui
