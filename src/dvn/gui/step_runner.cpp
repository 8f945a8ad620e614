// The step runner: the start of a step on the window thread, its worker,
// the end of the step back on the window thread, and the check report's
// saving with its result dialog.
//
// The window thread copies what a step needs into its StepContext before
// the worker starts; the worker reads and writes only that copy, and every
// change it makes to the window reaches the window thread through the
// dispatcher, in order. The worker removes the step's conversion folders
// before it hands the outcome back, so that `running` stays true until
// they are gone and no new step can meet them.
#include "dvn/gui/step_runner.hpp"

#include <system_error>
#include <thread>

#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/engine/check_report.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/app_profile_host.hpp"
#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/paths.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// The worker of one step; it holds nothing of the window but the link.
void work(StepContext ctx, AppLink window) {
  AppProfileHost host(window, *ctx.engines);
  StepOutcome outcome = run_step_work(ctx, host);
  window.post([outcome = std::move(outcome)](App& app) mutable {
    app.steps().end_step(std::move(outcome));
  });
}

// Whether `path` is the same file on disk as one of `sources`.
bool is_a_source(const std::string& path, const std::vector<std::string>& sources) {
  for (const std::string& source : sources) {
    std::error_code ec;
    if (!source.empty() && fs::exists(path, ec) && base::same_file(path, source)) return true;
  }
  return false;
}

}  // namespace

ProfileState profile_state(const AppState& state) {
  return {state.template_path,    state.profile_path,        state.input_mode,
          state.manual_filled,    state.manual_profile_path, state.profile_confirmed,
          state.profile_abandoned};
}

StepRunner::StepRunner(tk::Interp& interp, std::string root, AppState& state,
                       const AppServices& services, StepViews views, AppLink link)
    : interp_(interp),
      root_(std::move(root)),
      state_(state),
      services_(services),
      views_(views),
      link_(std::move(link)) {}

void StepRunner::run_step() {
  if (state_.running) {
    show_message(interp_, root_, MessageIcon::info, "正在处理", "上一步还在处理中，请稍候…");
    return;
  }
  const int idx = state_.step_index;
  // "① 填写格式要求" does what it says: it opens the manual form, which
  // needs no thesis.
  if (idx == 0 && state_.input_mode == MODE_MANUAL && !state_.manual_filled) {
    views_.file_card.open_manual_form();
    return;
  }
  const std::string thesis(base::strip(state_.thesis_path));
  const StepDef& def = STEP_DEFS.at(static_cast<std::size_t>(idx));
  if (thesis.empty()) {
    show_message(interp_, root_, MessageIcon::error, "缺少输入", "请先选择“待处理论文”。");
    return;
  }
  // Chosen, and gone since: the step fails with the sentence that says so.
  if (!names_a_file(thesis)) {
    views_.card.on_step_error(idx, def.mode, vanished_input_text(thesis), std::nullopt);
    return;
  }
  // A corrected copy that was not exported goes with a new fix.
  if (def.mode == StepMode::fix) state_.fix_out.reset();

  StepContext ctx{idx, def.mode, thesis, profile_state(state_), services_.engines};
  state_.errored = false;
  state_.running = true;
  // Now, not posted: a worker that cannot start ends the step below, and
  // its idle look must come after this one.
  show_running(true);
  views_.card.set_status(std::string(running_status(def.mode)), RUN);
  views_.frame.set_bar("running", def.title);
  views_.card.give_look(idx, StepLook::current);
  try {
    std::thread(work, std::move(ctx), link_).detach();
  } catch (const std::system_error& e) {
    StepOutcome failed;
    failed.idx = idx;
    failed.mode = def.mode;
    failed.error = base::user_error_text(e, {});
    end_step(std::move(failed));
  }
}

void StepRunner::end_step(StepOutcome outcome) {
  state_.running = false;
  show_running(false);
  if (outcome.error) {
    views_.card.on_step_error(outcome.idx, outcome.mode, *outcome.error, outcome.fix_log);
    return;
  }
  switch (outcome.mode) {
    case StepMode::profile:
      views_.card.on_step_done(outcome.idx, outcome.mode);
      if (outcome.notice) {
        show_message(interp_, root_, MessageIcon::info, outcome.notice->title,
                     outcome.notice->message);
      }
      break;
    case StepMode::check:
      save_check_report(outcome);
      break;
    case StepMode::fix:
      state_.fix_out = std::move(outcome.fix);
      views_.card.on_step_done(outcome.idx, outcome.mode, "fixed");
      break;
  }
}

std::optional<std::string> StepRunner::ask_save_target(
    const SaveRequest& request, const std::vector<std::string>& sources,
    const std::function<std::vector<std::string>(const std::string&)>& also) {
  for (;;) {
    std::optional<std::string> path = services_.dialogs->save_file(root_, request);
    if (!path) return std::nullopt;
    std::vector<std::string> targets = also(*path);
    targets.push_back(*path);
    bool refused = false;
    for (const std::string& target : targets) refused = refused || is_a_source(target, sources);
    if (!refused) return path;
    show_message(interp_, root_, MessageIcon::error, "无法保存",
                 "不能覆盖原论文或学校模板，请另选文件名。");
  }
}

void StepRunner::save_check_report(const StepOutcome& outcome) {
  std::string base = base_no_ext(base::strip(outcome.thesis));
  if (base.empty()) base = "report";
  const SaveRequest request{"选择检查报告保存位置", file_name(base) + "_格式检查报告.docx",
                            folder_part(base), ".docx", DOCX_FILE_TYPES};
  std::optional<std::string> path = ask_save_target(
      request, {outcome.thesis, outcome.template_path, state_.thesis_path, state_.template_path},
      [](const std::string&) { return std::vector<std::string>{}; });
  bool saved = false;
  // Asked only when the chosen file is the report saved before: another
  // file replaces nothing of it.
  if (path && state_.check_report_saved && is_a_source(*path, {*state_.check_report_saved}) &&
      !ask_yes_no(interp_, root_, "已保存过",
                  "检查报告之前已保存过：\n" + file_name(*state_.check_report_saved) +
                      "\n\n确定要再次保存（覆盖）吗？")) {
    path.reset();
  } else if (path) {
    try {
      engine::write_check_report(outcome.check_report.lines, *path);
      state_.check_report_saved = *path;
      saved = true;
    } catch (const std::exception& e) {
      show_message(interp_, root_, MessageIcon::error, "保存失败", base::user_error_text(e, *path));
    }
  } else {
    link_.debug("客户未选择保存位置，检查报告未落盘");
  }
  views_.card.on_step_done(outcome.idx, StepMode::check, saved ? "step_done" : "unsaved");
  if (saved) show_check_done(*path);
}

void StepRunner::show_check_done(const std::string& out_md) {
  const auto answer = views_.messages.ask(
      "格式检查完成", "检查报告已保存至：\n" + out_md + "\n\n如需按学校要求修正论文，请继续第③步。",
      {{"open", "打开所在文件夹"}, {"ok", "完成"}});
  if (answer == "open") open_folder(out_md);
}

void StepRunner::open_folder(const std::string& path) {
  if (open_folder_of(path, services_.spawner)) return;
  std::error_code ec;
  const std::string folder = base::path_utf8(fs::absolute(base::utf8_path(path), ec).parent_path());
  show_message(interp_, root_, MessageIcon::error, "无法打开文件夹",
               "未能打开文件管理器，请手动打开以下文件夹：\n" + folder);
}

void StepRunner::show_running(bool running) {
  views_.card.show_running(running);
  // The step works on what the inputs were when it started: none of them
  // changes until it has ended. (Two modal windows cannot hold the grab at
  // once either: no manual form while a step may open its confirmation
  // window.)
  views_.file_card.enable_inputs(!running);
}

}  // namespace dvn::gui
